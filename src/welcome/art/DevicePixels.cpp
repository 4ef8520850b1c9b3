#include "welcome/art/DevicePixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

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

QImage* pixelTarget(const QPainter& painter) {
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32 ? image : nullptr;
}

QRegion pixelsInsideClip(const QPainter& painter, const QRect& pixels) {
    QRect inside = pixels;
    if (painter.hasClipping()) {
        // Rounded as Qt's raster engine places a clip rectangle.
        const QRectF clip = painter.deviceTransform().mapRect(painter.clipBoundingRect());
        const QPoint from(qRound(clip.left()), qRound(clip.top()));
        inside &= QRect(from, QPoint(qRound(clip.right()), qRound(clip.bottom())) - QPoint(1, 1));
    }
    QRegion region(inside);
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        region &= system;
    return region;
}

std::pair<int, int> RoundedPixels::columns(int y) const {
    if (y < rect.top() || y + 1 > rect.bottom())
        return {1, 0};
    // How far the row reaches into the corners' height, at its edge farthest in.
    const double into = std::max({rect.top() + radius - y, y + 1 - (rect.bottom() - radius), 0.0});
    const double inset = into > 0 ? radius - std::sqrt(std::max(0.0, radius * radius - into * into)) : 0;
    return {static_cast<int>(std::ceil(rect.left() + inset)), static_cast<int>(std::floor(rect.right() - inset)) - 1};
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
