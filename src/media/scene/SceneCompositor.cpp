#include "media/scene/SceneCompositor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>

#include "media/scene/paint/Bands.h"
#include "media/scene/paint/CaptionPainter.h"
#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/MotionBlur.h"
#include "media/scene/paint/StageTransform.h"
#include "media/scene/paint/WebcamBubblePainter.h"

namespace mirovan {

namespace {

// Resampling below this share of the video's size averages pixels rather than
// interpolating between neighbours.
constexpr double kDownscaleThreshold = 0.8;

QImage blankLike(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void paintOverlay(QPainter& painter, const AmbientOverlay& overlay, const QTransform& stage) {
    if (!(overlay.opacity > 0) || overlay.image.isNull())
        return;
    const QRectF target = stage.mapRect(toQRectF(overlay.rect));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::min(1.0, overlay.opacity));
    const bool dissolves = overlay.previous && overlay.progress < 1 && overlay.previous->size() == overlay.image.size();
    if (dissolves) {
        // A dissolve: the previous picture weighted by 1 − progress plus the new one.
        QImage mixed = blankLike(overlay.image.size());
        QPainter mix(&mixed);
        mix.setOpacity(1 - overlay.progress);
        mix.drawImage(0, 0, *overlay.previous);
        mix.setCompositionMode(QPainter::CompositionMode_Plus);
        mix.setOpacity(std::max(0.0, overlay.progress));
        mix.drawImage(0, 0, overlay.image);
        mix.end();
        painter.drawImage(target, mixed);
    } else {
        painter.drawImage(target, overlay.image);
    }
    painter.restore();
}

const PointerSprites& spritesFor(const PointerPose& pose, const SceneLayers& layers) {
    std::size_t index = layers.contrastPointers.size();
    if (pose.contrast == RGBAColor{0, 0, 0, 1})
        index = 0;
    else if (pose.contrast == RGBAColor{1, 1, 1, 1})
        index = 1;
    return index < layers.contrastPointers.size() ? layers.contrastPointers[index] : layers.pointer;
}

void paintPointer(QPainter& painter, const PointerPose& pose, const SceneLayers& layers, double s, double zoom) {
    const PointerSprites& sprites = spritesFor(pose, layers);
    if (sprites.normal.isNull())
        return;
    // The normal sprite fades out as the pressed one fades in.
    QImage sprite = blankLike(sprites.normal.size());
    {
        QPainter mix(&sprite);
        mix.setOpacity(std::clamp(1 - pose.pressed, 0.0, 1.0));
        mix.drawImage(0, 0, sprites.normal);
        mix.setOpacity(std::clamp(pose.pressed, 0.0, 1.0));
        mix.drawImage(0, 0, sprites.pressed);
    }
    const QSizeF plain = layers.pointer.normal.size();
    QTransform transform;
    transform.translate(pose.center.x * s, pose.center.y * s);
    const double size = pose.squish * s * zoom / layers.pointerScale;
    transform.scale(size, size);
    transform.rotate(pose.angle * 180 / std::numbers::pi);
    transform.scale(1 + pose.stretch, 1 - 0.4 * pose.stretch);
    transform.translate(-plain.width() / 2, -plain.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(transform, true);
    painter.setOpacity(std::clamp(pose.opacity, 0.0, 1.0));
    painter.drawImage(0, 0, sprite);
    painter.restore();
}

}  // namespace

double SceneCompositor::zoomBlurAmount(double zoomChange, double width) {
    const double amount = std::min(std::abs(zoomChange) * width * 0.08, width * 0.0025);
    return amount > 1 ? amount : 0;
}

double SceneCompositor::panBlurRadius(Point pan, double width) {
    const double d = std::hypot(pan.x, pan.y);
    return d > 2 ? std::min(width * 0.003, d * 0.3) : 0;
}

QImage SceneCompositor::blurredBackground(const SceneLayers& layers) const {
    const double canvasWidth = layers.backgroundKey.size.width;
    if (!(layers.backgroundBlur > 0) || !(canvasWidth > 0))
        return layers.background;
    const double sigma = 0.95 * layers.backgroundBlur * layers.background.width() / canvasWidth;
    std::lock_guard lock(m_cacheLock);
    if (m_background.source != layers.background.cacheKey() || m_background.sigma != sigma) {
        QImage blurred = layers.background;
        gaussianBlur(blurred, sigma);
        m_background = {layers.background.cacheKey(), sigma, blurred};
    }
    return m_background.image;
}

SceneCompositor::CachedShadow SceneCompositor::phoneShadow(const SceneLayers& layers) const {
    std::lock_guard lock(m_cacheLock);
    if (m_shadow.chrome == layers.phoneChrome.cacheKey() && m_shadow.shadow == layers.shadow &&
        m_shadow.phoneScale == layers.phoneScale)
        return m_shadow;
    const double scale = layers.phoneScale;
    const auto passes = layers.shadow.passes();
    int padding = 0;
    for (const PhoneShadowPass& pass : passes)
        padding = std::max(padding, int(std::ceil((3 * 0.95 * pass.radius + pass.offsetY) * scale)));
    const QSize padded = layers.phoneChrome.size() + QSize(2 * padding, 2 * padding);
    QImage caster = blankLike(padded);
    QPainter(&caster).drawImage(padding, padding, layers.phoneChrome);
    QImage shadows = blankLike(padded);
    for (const PhoneShadowPass& pass : passes) {
        // The caster's silhouette in black at the pass's opacity, blurred and moved down.
        QImage silhouette = caster;
        {
            QPainter tint(&silhouette);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(silhouette.rect(), QColor::fromRgbF(0, 0, 0, float(std::clamp(pass.opacity, 0.0, 1.0))));
        }
        gaussianBlur(silhouette, pass.radius * scale * 0.95);
        const QPointF drop(0, pass.offsetY * scale);
        QPainter(&shadows).drawImage(drop, silhouette);
        QImage nextCaster = blankLike(padded);
        {
            QPainter combine(&nextCaster);
            combine.drawImage(drop, silhouette);
            combine.drawImage(0, 0, caster);
        }
        caster = nextCaster;
    }
    m_shadow = {layers.phoneChrome.cacheKey(), layers.shadow, scale, passes.empty() ? QImage() : shadows, padding};
    return m_shadow;
}

SceneCompositor::PlacedPhone SceneCompositor::placedPhone(const SceneLayers& layers, double k) const {
    {
        std::lock_guard lock(m_cacheLock);
        if (m_placed.chrome == layers.phoneChrome.cacheKey() && m_placed.shadow == layers.shadow &&
            m_placed.phoneScale == layers.phoneScale && m_placed.k == k)
            return m_placed;
    }
    const CachedShadow shadow = phoneShadow(layers);
    const auto scaled = [k](const QImage& image) {
        const QSize size(std::max(1, int(std::lround(image.width() * k))),
                         std::max(1, int(std::lround(image.height() * k))));
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    PlacedPhone placed{
        layers.phoneChrome.cacheKey(), layers.shadow, layers.phoneScale, k,
        scaled(layers.phoneChrome),    QImage(),      QImage(),          int(std::lround(shadow.padding * k))};
    if (!shadow.image.isNull())
        placed.shadowImage = scaled(shadow.image);
    const QImage coverage = layers.screenMask.convertToFormat(QImage::Format_Alpha8);
    QImage mask(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            out[x] = qRgba(in[x], in[x], in[x], in[x]);
    }
    placed.maskImage = scaled(mask);
    std::lock_guard lock(m_cacheLock);
    m_placed = placed;
    return placed;
}

void SceneCompositor::paintPhone(QPainter& painter, const SceneFrame& frame, const SceneLayers& layers,
                                 const RecordingScene& scene, QSize output, const QRect& visible) const {
    const QTransform stage = stageToOutput(frame.camera, scene.stageSize, output.width());
    const double s = scene.stageSize.width > 0 ? output.width() / scene.stageSize.width : 0;
    const double k = s * frame.camera.zoom / layers.phoneScale;
    if (!(k > 0))
        return;
    const double margin = layers.phoneMargin;
    // Whole pixels, so that the scaled pictures are copied rather than resampled.
    const QPoint chromeOrigin =
        stage.map(QPointF(frame.phoneRect.minX() - margin, frame.phoneRect.minY() - margin)).toPoint();
    const PlacedPhone placed = placedPhone(layers, k);

    // The phone is drawn into a layer of its own, which the entrance moves, blurs and fades;
    // at rest only its visible part is drawn.
    const int pad = placed.shadowImage.isNull() ? 0 : placed.shadowPadding;
    const QRect whole(chromeOrigin - QPoint(pad, pad), placed.chromeImage.size() + QSize(2 * pad, 2 * pad));
    const QRect bounds = frame.entrance ? whole : whole.intersected(visible);
    if (bounds.isEmpty())
        return;
    QImage phone = blankLike(bounds.size());
    QPainter layer(&phone);
    layer.translate(-bounds.topLeft());
    if (!placed.shadowImage.isNull())
        layer.drawImage(whole.topLeft(), placed.shadowImage);
    layer.drawImage(chromeOrigin, placed.chromeImage);
    if (frame.video && !frame.video->isNull()) {
        const QRectF videoArea(chromeOrigin.x() + layers.videoRect.x() * k, chromeOrigin.y() + layers.videoRect.y() * k,
                               layers.videoRect.width() * k, layers.videoRect.height() * k);
        const QRect screen = videoArea.toAlignedRect().intersected(bounds);
        if (!screen.isEmpty()) {
            QImage video = *frame.video;
            if (videoArea.width() < kDownscaleThreshold * video.width())
                video = video.scaled(videoArea.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The video through the screen mask, over the chrome's black screen.
            QImage screenLayer = blankLike(screen.size());
            QPainter masked(&screenLayer);
            masked.setRenderHint(QPainter::SmoothPixmapTransform);
            masked.translate(-screen.topLeft());
            masked.drawImage(videoArea, video);
            masked.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            masked.drawImage(chromeOrigin, placed.maskImage);
            masked.end();
            layer.drawImage(screen.topLeft(), screenLayer);
        }
    }
    layer.end();

    painter.save();
    if (frame.entrance) {
        const EntranceState& entrance = *frame.entrance;
        if (entrance.blur > 0.1)
            gaussianBlur(phone, entrance.blur * s * 0.95);
        const QPointF c = stage.map(QPointF(frame.phoneRect.midX(), frame.phoneRect.midY()));
        QTransform move;
        move.translate(c.x() + entrance.offset.width * s, c.y() + entrance.offset.height * s);
        move.scale(entrance.scale, entrance.scale);
        move.translate(-c.x(), -c.y());
        painter.setTransform(move, true);
        painter.setOpacity(std::clamp(entrance.opacity, 0.0, 1.0));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(bounds.topLeft(), phone);
    painter.restore();
}

void SceneCompositor::compose(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene,
                              bool phoneOnly, QImage& target) const {
    const QSize output = target.size();
    forEachBand(target, [&](QImage& band, int top) {
        composeBand(frame, layers, scene, phoneOnly, band, QRect(QPoint(0, top), band.size()), output);
    });
    if (phoneOnly)
        return;
    if (frame.motion) {
        applyZoomBlur(target, zoomBlurAmount(frame.motion->zoomChange, output.width()));
        const Point pan = frame.motion->pan;
        applyDirectionalBlur(target, panBlurRadius(pan, output.width()), std::atan2(pan.y, pan.x));
    }
    QPainter top(&target);
    if (frame.webcam && frame.webcamPose)
        paintWebcamBubble(top, *frame.webcam, *frame.webcamPose, frame.webcamStyle, output, frame.webcamTime);
    if (frame.caption)
        paintCaption(top, *frame.caption, frame.captionStyle, output);
}

void SceneCompositor::composeBand(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene,
                                  bool phoneOnly, QImage& band, const QRect& visible, QSize output) const {
    const QTransform stage = stageToOutput(frame.camera, scene.stageSize, output.width());
    const double s = scene.stageSize.width > 0 ? output.width() / scene.stageSize.width : 0;
    // Everything is drawn over source-over, so a black backdrop laid first is the same
    // as one laid under the finished picture.
    band.fill(phoneOnly ? Qt::transparent : Qt::black);
    QPainter painter(&band);
    painter.translate(-visible.topLeft());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!phoneOnly) {
        painter.drawImage(stage.mapRect(toQRectF(scene.canvasRect)), blurredBackground(layers));
        for (const AmbientOverlay& overlay : frame.ambient)
            paintOverlay(painter, overlay, stage);
    }
    if (frame.showsPhone)
        paintPhone(painter, frame, layers, scene, output, visible);
    if (phoneOnly)
        return;
    if (frame.pointer)
        paintPointer(painter, *frame.pointer, layers, s, frame.camera.zoom);
    for (const PointerPose& finger : frame.fingers)
        paintPointer(painter, finger, layers, s, frame.camera.zoom);
}

}  // namespace mirovan
