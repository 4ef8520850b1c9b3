#include "welcome/art/PhoneShell.h"

#include <QPainter>

#include <algorithm>

#include "welcome/art/SoftLayers.h"

namespace mirovan {

QRectF PhoneShell::screenRect(QPointF topLeft) const {
    return QRectF(topLeft, QSizeF(width, height)).adjusted(bezel, bezel, -bezel, -bezel);
}

void PhoneShell::paint(QPainter& painter, QPointF topLeft,
                       const std::function<void(QPainter&, const QRectF&)>& screen) const {
    const QRectF body(topLeft, QSizeF(width, height));
    const QPainterPath outline = roundedRect(body, radius);
    paintSoftShadow(painter, outline, QColor(0, 0, 0, 66), lift, {0, lift});
    painter.fillPath(outline, color);
    const QRectF screenArea = screenRect(topLeft);
    painter.save();
    painter.setClipPath(roundedRect(screenArea, std::max(0.0, radius - bezel)), Qt::IntersectClip);
    screen(painter, screenArea);
    painter.restore();
    strokeInside(painter, body, radius, QColor(255, 255, 255, 36), 1);
}

}  // namespace mirovan
