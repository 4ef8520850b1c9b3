#include "welcome/art/PhoneShell.h"

#include <QPainter>

#include <algorithm>

#include "welcome/art/SoftLayers.h"

namespace mirovan {

QRectF PhoneShell::screenRect(QPointF topLeft) const {
    return QRectF(topLeft, QSizeF(width, height)).adjusted(bezel, bezel, -bezel, -bezel);
}

double PhoneShell::screenRadius() const { return std::max(0.0, radius - bezel); }

void PhoneShell::paint(QPainter& painter, QPointF topLeft,
                       const std::function<void(QPainter&, const QRectF& area, double radius)>& screen) const {
    const QRectF body(topLeft, QSizeF(width, height));
    // The body and its shadow come from a picture: a filled path as tall as a phone is
    // laid down span by span on Qt's thread pool.
    const double margin = 1.5 * lift;
    const QString key = QStringLiteral("phone-body:%1x%2:%3:%4:%5").arg(width).arg(height).arg(radius).arg(color.rgba()).arg(lift);
    paintCached(painter, body.adjusted(-margin, -margin, margin, margin + lift), key, [&](QPainter& layer) {
        const QPainterPath outline = roundedRect(body, radius);
        paintSoftShadow(layer, outline, QColor(0, 0, 0, 66), lift, {0, lift});
        layer.fillPath(outline, color);
    });
    painter.save();
    screen(painter, screenRect(topLeft), screenRadius());
    painter.restore();
    strokeInside(painter, body, radius, QColor(255, 255, 255, 36), 1);
}

}  // namespace mirovan
