#include "welcome/art/CameraAvatar.h"

#include <QPainter>
#include <QRadialGradient>

#include "welcome/art/SoftLayers.h"

namespace mirovan {

void paintCameraAvatar(QPainter& painter, QPointF topLeft, double size, double ring) {
    const QRectF square(topLeft, QSizeF(size, size));
    QPainterPath circle;
    circle.addEllipse(square);
    paintSoftShadow(painter, circle, QColor(0, 0, 0, 64), 12, {0, 10});
    painter.save();
    painter.setClipPath(circle, Qt::IntersectClip);
    QRadialGradient ground(topLeft + QPointF(0.5 * size, 0.3 * size), 0.7 * size);
    ground.setColorAt(0, QColor(201, 208, 222));
    ground.setColorAt(1, QColor(142, 152, 173));
    painter.fillRect(square, ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 191));
    painter.drawEllipse(QRectF(topLeft + QPointF(0.34 * size, 0.22 * size), QSizeF(0.32 * size, 0.32 * size)));
    painter.setBrush(QColor(255, 255, 255, 153));
    painter.drawEllipse(QRectF(topLeft + QPointF(0.14 * size, 0.6 * size), QSizeF(0.72 * size, 0.6 * size)));
    painter.restore();
    strokeInside(painter, square, size / 2, QColor(255, 255, 255, 230), ring);
}

}  // namespace mirovan
