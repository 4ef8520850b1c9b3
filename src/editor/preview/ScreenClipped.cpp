/*
 * Turns an optional rounded frame into a painter path and narrows a painter to it by intersecting,
 * so a clip set earlier still holds.
 */
#include "editor/preview/ScreenClipped.h"

#include <QPainter>

namespace mirovan {

QPainterPath ScreenClipped::visiblePath() const {
    QPainterPath path;
    if (!m_clip) {
        path.addRect(QRectF(QPointF(0, 0), m_size));
        return path;
    }
    path.addRoundedRect(m_clip->frame, m_clip->radius, m_clip->radius);
    return path;
}

void ScreenClipped::applyTo(QPainter& painter) const {
    if (m_clip)
        painter.setClipPath(visiblePath(), Qt::IntersectClip);
}

}  // namespace mirovan
