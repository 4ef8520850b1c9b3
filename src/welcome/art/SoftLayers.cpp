#include "welcome/art/SoftLayers.h"

#include <QCache>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "media/scene/paint/GaussianBlur.h"
#include "welcome/WelcomeTheme.h"

namespace mirovan {
namespace {

constexpr double kTargetSigmaPixels = 2;

// How many device pixels a point of `painter` covers.
double deviceScale(const QPainter& painter) {
    const QTransform& transform = painter.deviceTransform();
    return std::max(std::hypot(transform.m11(), transform.m12()), 1e-3);
}

struct BlurredPicture {
    QImage image;
    QRectF bounds;  // in the art's points, relative to the blurred area's top-left corner
};

QCache<QString, BlurredPicture>& pictureCache() {
    // Large enough for every static layer of the five pages at two pixel ratios.
    static QCache<QString, BlurredPicture> cache(256);
    return cache;
}

BlurredPicture renderBlurred(const QRectF& area, double radius, double scale,
                             const std::function<void(QPainter&)>& draw) {
    const double sigmaPoints = radius / 2;
    const double margin = sigmaPoints * 3;
    const double sigmaPixels = sigmaPoints * scale;
    const double reduction = sigmaPixels > kTargetSigmaPixels ? kTargetSigmaPixels / sigmaPixels : 1;
    const double pixelsPerPoint = scale * reduction;
    const QRectF bounds = QRectF(QPointF(0, 0), area.size()).adjusted(-margin, -margin, margin, margin);
    QImage image(std::max(1, static_cast<int>(std::ceil(bounds.width() * pixelsPerPoint))),
                 std::max(1, static_cast<int>(std::ceil(bounds.height() * pixelsPerPoint))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.scale(pixelsPerPoint, pixelsPerPoint);
        inner.translate(-bounds.topLeft() - area.topLeft());
        draw(inner);
    }
    if (sigmaPoints > 0)
        gaussianBlur(image, sigmaPoints * pixelsPerPoint);
    return {std::move(image), bounds};
}

void drawPicture(QPainter& painter, const BlurredPicture& picture, const QRectF& area, bool clip) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (clip)
        painter.setClipRect(area, Qt::IntersectClip);
    painter.drawImage(picture.bounds.translated(area.topLeft()), picture.image);
    painter.restore();
}

QString shapeKey(const QPainterPath& shape) {
    const QRectF bounds = shape.boundingRect();
    QString key = QStringLiteral("%1x%2:").arg(bounds.width()).arg(bounds.height());
    for (int index = 0; index < shape.elementCount(); ++index) {
        const QPainterPath::Element element = shape.elementAt(index);
        key += QStringLiteral("%1,%2;").arg(element.x - bounds.x(), 0, 'f', 2).arg(element.y - bounds.y(), 0, 'f', 2);
    }
    return key;
}

}  // namespace

void paintBlurred(QPainter& painter, const QRectF& area, double radius, const std::function<void(QPainter&)>& draw,
                  bool clip, const QString& cacheKey) {
    const double scale = deviceScale(painter);
    if (cacheKey.isEmpty()) {
        drawPicture(painter, renderBlurred(area, radius, scale, draw), area, clip);
        return;
    }
    // Half steps of scale, so a layer that breathes or bobs reuses a few pictures.
    const double step = std::ceil(scale * 2) / 2;
    const QString key = QStringLiteral("%1@%2").arg(cacheKey).arg(step);
    if (!pictureCache().contains(key))
        pictureCache().insert(key, new BlurredPicture(renderBlurred(area, radius, step, draw)));
    drawPicture(painter, *pictureCache().object(key), area, clip);
}

void paintCached(QPainter& painter, const QRectF& area, const QString& cacheKey,
                 const std::function<void(QPainter&)>& draw) {
    paintBlurred(painter, area, 0, draw, false, cacheKey);
}

QString themed(const QString& key, const WelcomeTheme& theme) {
    return key + (theme.dark ? QStringLiteral(":dark") : QStringLiteral(":light"));
}

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, double radius,
                     QPointF offset) {
    if (colour.alpha() == 0)
        return;
    const QRectF bounds = shape.boundingRect();
    const QPainterPath local = shape.translated(-bounds.topLeft());
    const QString key = QStringLiteral("shadow:%1:%2:%3").arg(shapeKey(shape)).arg(colour.rgba()).arg(radius);
    paintBlurred(
        painter, bounds.translated(offset), radius,
        [&](QPainter& inner) { inner.fillPath(local.translated(bounds.topLeft() + offset), colour); }, false, key);
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF& rect) { return roundedRect(rect, std::min(rect.width(), rect.height()) / 2); }

void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double width) {
    if (width <= 0)
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const double half = width / 2;
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)));
    painter.restore();
}

}  // namespace mirovan
