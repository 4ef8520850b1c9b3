/*
 * Draws a dot at the gravity centre and a line from it to the camera's focus. Both points are
 * normalised to the stage and share one conversion to the canvas; without a centre or a stage
 * nothing is painted.
 */
#include "stage/canvas/ZoomGravityOverlay.h"

#include "model/stage/StageLayout.h"

namespace mirovan {
namespace {

// On a stage starting at 100 and 800 wide, x = 0.25 is 300 before the camera is applied.
QPointF onCanvas(const StageCamera& camera, const Rect& stage, Point normalised) {
    const Point view = cameraViewPoint(
        camera, stage, {stage.minX() + normalised.x * stage.width(), stage.minY() + normalised.y * stage.height()});
    return {view.x, view.y};
}

}  // namespace

std::optional<QPointF> ZoomGravityOverlay::markerCentre() const {
    if (!gravityCenter || stage.isEmpty())
        return std::nullopt;
    return onCanvas(camera, stage, *gravityCenter);
}

QPointF ZoomGravityOverlay::focusPoint() const { return onCanvas(camera, stage, camera.focus); }

void ZoomGravityOverlay::paint(QPainter& painter) const {
    const std::optional<QPointF> marker = markerCentre();
    if (!marker)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5));
    // Drawn first, so the dot covers the line's end.
    painter.drawLine(*marker, focusPoint());
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(color);
    painter.drawEllipse(*marker, markerRadius, markerRadius);
    painter.restore();
}

}  // namespace mirovan
