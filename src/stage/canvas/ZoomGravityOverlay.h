#pragma once

#include <QColor>
#include <QPainter>

#include <optional>

#include "model/look/StageCamera.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// A developer's look at the smart zoom: where the camera's gravity centre lies on the
// stage, a line from it to the camera's focus. Drawn over the stage under the displayed
// camera, never in a recording.
struct ZoomGravityOverlay {
    // Normalised to the stage, as the stage camera keeps it; nothing while no smart zoom
    // leans toward a centre.
    std::optional<Point> gravityCenter;
    StageCamera camera;
    Rect stage;

    // Where the gravity centre shows, in canvas points.
    std::optional<QPointF> markerCentre() const;
    // Where the camera's focus shows, in canvas points.
    QPointF focusPoint() const;
    void paint(QPainter& painter) const;

    static constexpr double markerRadius = 5;
    static inline const QColor color{255, 0, 200};
};

}  // namespace mirovan
