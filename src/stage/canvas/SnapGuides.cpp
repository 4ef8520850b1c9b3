/*
 * Fills a strip one point wide, centred on the canvas's middle, for each aligned axis; both can
 * show at once.
 */
#include "stage/canvas/SnapGuides.h"

namespace mirovan {

void SnapGuides::paint(QPainter& painter, const QColor& accent) const {
    if (!snap)
        return;
    if (snap->isVerticallyAligned)
        painter.fillRect(QRectF(canvas.midX() - 0.5, canvas.minY(), 1, canvas.height()), accent);
    if (snap->isHorizontallyAligned)
        painter.fillRect(QRectF(canvas.minX(), canvas.midY() - 0.5, canvas.width(), 1), accent);
}

}  // namespace mirovan
