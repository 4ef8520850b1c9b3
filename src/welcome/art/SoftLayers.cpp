#include "welcome/art/SoftLayers.h"

#include <QCache>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "media/scene/paint/Bands.h"
#include "media/scene/paint/GaussianBlur.h"
#include "welcome/art/DevicePixels.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

constexpr double kTargetSigmaPixels = 2;
// A blurred layer drawn at another scale is made again at device resolution once its
// scale has moved by this many device pixels per point: far below what a blur shows.
constexpr double kSoftScaleStep = 1.0 / 64;

struct LayerPicture {
    QImage image;
    QRectF bounds;  // in the art's points, relative to the layer's area's top-left corner
    double pixelsPerPoint = 0;
    // The step of a layer that changes in steps, as `paintCachedStep` was given it.
    double step = 0;
};

QCache<QString, LayerPicture>& pictureCache() {
    // Every layer of the five pages at device resolution, with room for a second ratio.
    static QCache<QString, LayerPicture> cache(64 * 1024);
    return cache;
}

// The picture kept under `key`, made by `make` when there is none or `current` refuses it.
const LayerPicture& keptPicture(const QString& key, const std::function<bool(const LayerPicture&)>& current,
                                const std::function<LayerPicture()>& make) {
    if (const LayerPicture* kept = pictureCache().object(key); kept && current(*kept))
        return *kept;
    auto made = std::make_unique<LayerPicture>(make());
    LayerPicture* picture = made.get();
    const int costInKiB = static_cast<int>(made->image.sizeInBytes() / 1024) + 1;
    if (pictureCache().insert(key, made.release(), costInKiB))
        return *picture;
    // Larger than the whole cache (the cache has dropped it): kept until the next one.
    static LayerPicture uncached;
    uncached = make();
    return uncached;
}

// The pixels per point a layer blurred by `radius` points is made at for `scale`: a wide
// blur is made where its sigma is two pixels, whatever the scale.
double blurResolution(double radius, double scale) {
    const double sigmaPoints = radius / 2;
    return sigmaPoints * scale > kTargetSigmaPixels ? kTargetSigmaPixels / sigmaPoints : scale;
}

// The memory of the picture kept under `key`, which is about to be made again.
QImage takenMemory(const QString& key) {
    LayerPicture* kept = pictureCache().object(key);
    return kept != nullptr ? std::move(kept->image) : QImage();
}

// What `draw` paints inside `area`, blurred by `radius`, drawn into `memory` when it has
// the picture's size.
LayerPicture renderBlurred(const QRectF& area, double radius, double scale,
                           const std::function<void(QPainter&)>& draw, QImage memory = {}) {
    const double sigmaPoints = radius / 2;
    const double margin = sigmaPoints * 3;
    const double pixelsPerPoint = blurResolution(radius, scale);
    const QRectF bounds = QRectF(QPointF(0, 0), area.size()).adjusted(-margin, -margin, margin, margin);
    const QSize size(std::max(1, static_cast<int>(std::ceil(bounds.width() * pixelsPerPoint))),
                     std::max(1, static_cast<int>(std::ceil(bounds.height() * pixelsPerPoint))));
    QImage image = memory.size() == size && memory.format() == QImage::Format_ARGB32_Premultiplied
                       ? std::move(memory)
                       : QImage(size, QImage::Format_ARGB32_Premultiplied);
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
    return {std::move(image), bounds, pixelsPerPoint};
}

// `picture` made over at `pixelsPerPoint`, smoothly enlarged.
LayerPicture resampled(const LayerPicture& picture, double pixelsPerPoint) {
    const QSizeF size = picture.bounds.size() * pixelsPerPoint;
    QImage image(std::max(1, static_cast<int>(std::ceil(size.width()))),
                 std::max(1, static_cast<int>(std::ceil(size.height()))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHint(QPainter::SmoothPixmapTransform);
        paintInSingleThreadBands(inner, image.rect(),
                                 [&] { inner.drawImage(QRectF(QPointF(0, 0), size), picture.image); });
    }
    return {std::move(image), picture.bounds, pixelsPerPoint};
}

// What `draw` paints inside `area`, blurred by `radius` and made over at `pixelsPerPoint`.
// A wide blur is made at a resolution that no scale changes, so it is kept under `key`
// and a breathing layer is only enlarged anew at each step.
LayerPicture blurredAtResolution(const QString& key, const QRectF& area, double radius, double pixelsPerPoint,
                                 const std::function<void(QPainter&)>& draw) {
    const double blurredAt = blurResolution(radius, pixelsPerPoint);
    if (blurredAt == pixelsPerPoint)
        return resampled(renderBlurred(area, radius, pixelsPerPoint, draw), pixelsPerPoint);
    const LayerPicture& blurred =
        keptPicture(key + QStringLiteral(":blurred"), [&](const LayerPicture& kept) { return kept.pixelsPerPoint == blurredAt; },
                    [&] { return renderBlurred(area, radius, pixelsPerPoint, draw); });
    return resampled(blurred, pixelsPerPoint);
}

// Draws `picture`, scaled to its place, smoothly.
void drawScaled(QPainter& painter, const LayerPicture& picture, const QRectF& area, bool clip) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (clip)
        painter.setClipRect(area, Qt::IntersectClip);
    painter.drawImage(picture.bounds.translated(area.topLeft()), picture.image);
    painter.restore();
}

// Draws `picture`, made at the painter's device resolution, on the nearest whole pixels.
void drawUnscaled(QPainter& painter, const LayerPicture& picture, const QRectF& area, bool clip) {
    const QPoint at = nearestDevicePixel(painter, area.topLeft() + picture.bounds.topLeft());
    QRect source = picture.image.rect();
    if (clip) {
        const QRect inside = painter.deviceTransform().mapRect(area).toAlignedRect().translated(-at);
        source &= inside;
    }
    if (!source.isEmpty())
        drawOnDevicePixels(painter, at + source.topLeft(), picture.image, source);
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

// Sharp layers are made at half steps of scale and scaled smoothly between them, so a
// zoom stays smooth; at a step itself they are laid on whole pixels. With a `layerStep`
// one picture is kept per scale step and made again whenever the layer's step changes.
void paintSharp(QPainter& painter, const QRectF& area, const QString& cacheKey, std::optional<double> layerStep,
                const std::function<void(QPainter&)>& draw, bool clip) {
    const double scale = devicePixelsPerPoint(painter);
    const double step = std::ceil(scale * 2) / 2;
    const QString key = QStringLiteral("%1@%2").arg(cacheKey).arg(step);
    const LayerPicture& picture = keptPicture(
        key, [&](const LayerPicture& kept) { return !layerStep || kept.step == *layerStep; },
        [&] {
            // A layer made again at each of its steps is drawn into the memory of the step
            // before: fresh memory costs a page fault every 4 KB.
            LayerPicture made = renderBlurred(area, 0, step, draw, takenMemory(key));
            made.step = layerStep.value_or(0);
            return made;
        });
    if (std::abs(step - scale) < 1e-9)
        drawUnscaled(painter, picture, area, clip);
    else
        drawScaled(painter, picture, area, clip);
}

}  // namespace

void paintBlurred(QPainter& painter, const QRectF& area, double radius, const std::function<void(QPainter&)>& draw,
                  bool clip, const QString& cacheKey) {
    const double scale = devicePixelsPerPoint(painter);
    if (cacheKey.isEmpty()) {
        drawScaled(painter, renderBlurred(area, radius, scale, draw), area, clip);
        return;
    }
    if (radius > 0) {
        // A blur hides a step in scale, so a breathing or bobbing soft layer is made at
        // device resolution for the nearest step and laid on whole pixels.
        const double resolution = std::max(kSoftScaleStep, std::round(scale / kSoftScaleStep) * kSoftScaleStep);
        const LayerPicture& picture = keptPicture(
            cacheKey, [&](const LayerPicture& kept) { return kept.pixelsPerPoint == resolution; },
            [&] { return blurredAtResolution(cacheKey, area, radius, resolution, draw); });
        drawUnscaled(painter, picture, area, clip);
        return;
    }
    paintSharp(painter, area, cacheKey, {}, draw, clip);
}

void paintCached(QPainter& painter, const QRectF& area, const QString& cacheKey,
                 const std::function<void(QPainter&)>& draw) {
    paintSharp(painter, area, cacheKey, {}, draw, false);
}

void paintCachedStep(QPainter& painter, const QRectF& area, const QString& cacheKey, double step,
                     const std::function<void(QPainter&)>& draw) {
    paintSharp(painter, area, cacheKey, step, draw, false);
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
    if (width <= 0 || colour.alpha() == 0)
        return;
    // The band between the outline and the outline moved in by `width`: the shape a pen
    // would draw inside it.
    const auto fillBand = [&](QPainter& target) {
        QPainterPath band = roundedRect(rect, radius);
        const QRectF inner = rect.adjusted(width, width, -width, -width);
        if (inner.isValid())
            band.addPath(roundedRect(inner, std::max(0.0, radius - width)));
        band.setFillRule(Qt::OddEvenFill);
        target.fillPath(band, colour);
    };
    const double scale = devicePixelsPerPoint(painter);
    const double step = std::ceil(scale * 2) / 2;
    if (std::abs(step - scale) > 1e-9) {
        fillBand(painter);
        return;
    }
    // A long translucent outline costs Qt's span fillers a frame's worth, so it is drawn
    // once per size, place within a pixel and colour, and laid on whole pixels.
    const QPointF corner = deviceAt(painter, rect.topLeft());
    const QPoint whole(static_cast<int>(std::floor(corner.x())), static_cast<int>(std::floor(corner.y())));
    const QPointF within =
        QPointF(std::round((corner.x() - whole.x()) * 16), std::round((corner.y() - whole.y()) * 16)) / 16;
    const QString key = QStringLiteral("outline:%1x%2:%3:%4:%5@%6+%7,%8")
                            .arg(rect.width()).arg(rect.height()).arg(radius).arg(colour.rgba()).arg(width)
                            .arg(scale).arg(within.x()).arg(within.y());
    const LayerPicture& picture = keptPicture(key, [](const LayerPicture&) { return true; }, [&] {
        const QSizeF size = rect.size() * scale + QSizeF(within.x(), within.y());
        QImage image(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.translate(within);
        inner.scale(scale, scale);
        inner.translate(-rect.topLeft());
        fillBand(inner);
        inner.end();
        return LayerPicture{std::move(image), {}, scale};
    });
    // Only the band is laid down: the rows of the rounded ends and the columns between.
    const QRect all = picture.image.rect();
    const int ends = static_cast<int>(std::ceil(std::max(radius, width) * scale)) + 2;
    const int sides = static_cast<int>(std::ceil(width * scale)) + 2;
    if (2 * ends >= all.height() || 2 * sides >= all.width()) {
        drawOnDevicePixels(painter, whole, picture.image, all);
        return;
    }
    for (const QRect& piece : {QRect(0, 0, all.width(), ends), QRect(0, all.height() - ends, all.width(), ends),
                               QRect(0, ends, sides, all.height() - 2 * ends),
                               QRect(all.width() - sides, ends, sides, all.height() - 2 * ends)})
        drawOnDevicePixels(painter, whole + piece.topLeft(), picture.image, piece);
}

}  // namespace mirovan
