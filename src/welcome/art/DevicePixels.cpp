#include "welcome/art/DevicePixels.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mirovan {

double devicePixelsPerPoint(const QPainter& painter) {
    const QTransform& transform = painter.deviceTransform();
    return std::max(std::hypot(transform.m11(), transform.m12()), 1e-3);
}

QPointF deviceAt(const QPainter& painter, QPointF point) {
    const QPointF exact = painter.deviceTransform().map(point);
    return {std::round(exact.x() * 64) / 64, std::round(exact.y() * 64) / 64};
}

QPoint nearestDevicePixel(const QPainter& painter, QPointF point) {
    const QPointF at = deviceAt(painter, point);
    return {static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y()))};
}

void drawOnDevicePixels(QPainter& painter, QPoint at, const QImage& image, const QRect& source) {
    painter.save();
    // A world transform that cancels the rest makes painter coordinates device pixels.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target's size is given: drawn at a point, a picture that carries a pixel ratio
    // would be shrunk by it.
    painter.drawImage(QRect(at, source.size()), image, source);
    painter.restore();
}

}  // namespace mirovan
