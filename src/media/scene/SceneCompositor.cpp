#include "media/scene/SceneCompositor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QRegion>

#include "media/scene/paint/Bands.h"
#include "media/scene/paint/BilinearScale.h"
#include "media/scene/paint/CaptionPainter.h"
#include "media/scene/paint/CastShadow.h"
#include "media/scene/paint/CoverageBlend.h"
#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/MotionBlur.h"
#include "media/scene/paint/ShrinkPicture.h"
#include "media/scene/paint/StageTransform.h"
#include "media/scene/paint/WebcamBubblePainter.h"
#include "platform/core/ParallelEach.h"
#include "platform/core/SharedHelpers.h"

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

// A rectangle inside `screen` that `coverage` covers whole: as wide as the run of full
// coverage across the screen's middle row, as high as the longest run of rows that
// cover all of that run.
QRect fullyCoveredRect(const QImage& coverage, const QRect& screen) {
    if (screen.isEmpty() || !coverage.rect().contains(screen))
        return {};
    const auto full = [](uchar weight) { return weight == 255; };
    const uchar* middle = coverage.constScanLine(screen.center().y());
    const uchar* centre = middle + screen.center().x();
    if (!full(*centre))
        return {};
    const int left = int(std::find_if_not(std::make_reverse_iterator(centre + 1),
                                          std::make_reverse_iterator(middle + screen.left()), full)
                             .base() -
                         middle);
    const int right = int(std::find_if_not(centre, middle + screen.right() + 1, full) - middle) - 1;
    QRect longest;
    int runTop = screen.top();
    for (int y = screen.top(); y <= screen.bottom() + 1; ++y) {
        const uchar* row = y <= screen.bottom() ? coverage.constScanLine(y) : nullptr;
        if (row && std::all_of(row + left, row + right + 1, full))
            continue;
        if (y - runTop > longest.height())
            longest = QRect(left, runTop, right - left + 1, y - runTop);
        runTop = y + 1;
    }
    return longest;
}

// Beyond `middle`'s edge row (its top with `step` −1, its bottom with 1), the rectangle
// of the most pixels that `coverage` covers whole in the rows out to the edge of `screen`,
// over columns of `middle` around column `anchor`.
QRect fullyCoveredRows(const QImage& coverage, const QRect& screen, const QRect& middle, int anchor, int step) {
    int left = middle.left(), right = middle.right();
    QRect best;
    for (int y = step < 0 ? middle.top() - 1 : middle.bottom() + 1; screen.top() <= y && y <= screen.bottom();
         y += step) {
        const uchar* row = coverage.constScanLine(y);
        if (row[anchor] != 255)
            break;
        // Each row keeps only what every row before it covers, so the run narrows out.
        for (int x = left; x < anchor; ++x)
            if (row[x] != 255)
                left = x + 1;
        for (int x = right; x > anchor; --x)
            if (row[x] != 255)
                right = x - 1;
        const QRect rows = step < 0 ? QRect(QPoint(left, y), QPoint(right, middle.top() - 1))
                                    : QRect(QPoint(left, middle.bottom() + 1), QPoint(right, y));
        if (qint64(rows.width()) * rows.height() > qint64(best.width()) * best.height())
            best = rows;
    }
    return best;
}

// What of `screen` `coverage` covers whole, in a few rectangles: the largest one across
// the middle, and above and below it the rows that the rounded corners narrow, between
// them and on either side of a camera's cutout.
QRegion fullyCoveredPart(const QImage& coverage, const QRect& screen) {
    const QRect middle = fullyCoveredRect(coverage, screen);
    if (middle.isEmpty())
        return {};
    QRegion part(middle);
    for (const int anchor :
         {middle.left() + middle.width() / 4, middle.center().x(), middle.right() - middle.width() / 4})
        for (const int step : {-1, 1})
            part += fullyCoveredRows(coverage, screen, middle, anchor, step);
    return part;
}

// The opaque background on its place in the output, over black where it leaves a gap. At
// its own size on whole pixels it is copied rather than resampled.
void paintBackground(QPainter& painter, const QImage& background, const QRectF& place, const QRect& visible) {
    if (!place.contains(QRectF(visible)))
        painter.fillRect(visible, Qt::black);
    const bool unscaled =
        std::abs(place.width() - background.width()) < 0.01 && std::abs(place.height() - background.height()) < 0.01;
    if (unscaled)
        painter.drawImage(place.topLeft().toPoint(), background);
    else
        painter.drawImage(place, background);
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

// Places the pointer's sprite, whose top-left is at the origin, on the output.
QTransform pointerTransform(const PointerPose& pose, const SceneLayers& layers, double s, double zoom) {
    const QSizeF plain = layers.pointer.normal.size();
    QTransform transform;
    transform.translate(pose.center.x * s, pose.center.y * s);
    const double size = pose.squish * s * zoom / layers.pointerScale;
    transform.scale(size, size);
    transform.rotate(pose.angle * 180 / std::numbers::pi);
    transform.scale(1 + pose.stretch, 1 - 0.4 * pose.stretch);
    transform.translate(-plain.width() / 2, -plain.height() / 2);
    return transform;
}

// The output pixels a pointer's sprite can touch, with a pixel to spare for smoothing.
QRect pointerBounds(const PointerPose& pose, const SceneLayers& layers, double s, double zoom) {
    const QImage& sprite = spritesFor(pose, layers).normal;
    if (sprite.isNull())
        return {};
    return pointerTransform(pose, layers, s, zoom)
        .mapRect(QRectF(QPointF(0, 0), sprite.size()))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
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
    paintInSingleThreadBands(painter, pointerBounds(pose, layers, s, zoom), [&] {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(pointerTransform(pose, layers, s, zoom), true);
        painter.setOpacity(std::clamp(pose.opacity, 0.0, 1.0));
        painter.drawImage(0, 0, sprite);
    });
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
    const double sigma = canvasWidth > 0 && layers.backgroundBlur > 0
                             ? 0.95 * layers.backgroundBlur * layers.background.width() / canvasWidth
                             : 0;
    std::lock_guard lock(m_cacheLock);
    if (m_background.source != layers.background.cacheKey() || m_background.sigma != sigma) {
        QImage blurred = layers.background;
        gaussianBlur(blurred, sigma);
        // Opaque from here on, which lets every frame copy it rather than blend it.
        m_background = {layers.background.cacheKey(), sigma, blurred.convertToFormat(QImage::Format_RGB32)};
    }
    return m_background.image;
}

SceneCompositor::PlacedPhone SceneCompositor::placedPhone(const SceneLayers& layers, const PhonePlace& place) const {
    const double k = place.k;
    const QRect screen = place.screen.translated(-place.chromeOrigin);
    {
        std::lock_guard lock(m_cacheLock);
        if (m_placed.chrome == layers.phoneChrome.cacheKey() && m_placed.shadow == layers.shadow &&
            m_placed.phoneScale == layers.phoneScale && m_placed.k == k && m_placed.screen == screen)
            return m_placed;
    }
    const auto scaled = [k](const QImage& image) {
        const QSize size(std::max(1, int(std::lround(image.width() * k))),
                         std::max(1, int(std::lround(image.height() * k))));
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    QImage screenCoverage;
    const auto scaleCoverage = [&] {
        screenCoverage = scaled(layers.screenMask.convertToFormat(QImage::Format_Alpha8));
    };
    // The shadow is cast by the chrome already at the output's size: a far smaller blur
    // than at the chrome's own size, and its wide margin is never scaled.
    int padding = 0;
    QImage picture;
    const auto castShadow = [&] {
        const QImage chrome = scaled(layers.phoneChrome).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const double scale = layers.phoneScale * k;
        const auto passes = layers.shadow.passes();
        for (const PhoneShadowPass& pass : passes)
            padding = std::max(padding, int(std::ceil((3 * 0.95 * pass.radius + pass.offsetY) * scale)));
        picture = chrome;
        if (!passes.empty()) {
            std::vector<ShadowCast> casts;
            for (const PhoneShadowPass& pass : passes)
                casts.push_back({pass.opacity, pass.radius * scale * 0.95, pass.offsetY * scale});
            picture = castShadows(chrome, padding, casts);
            QPainter(&picture).drawImage(padding, padding, chrome);
        }
    };
    // The screen's coverage is scaled while the chrome casts its shadow.
    parallelEach(helpersAtThisThreadsPriority(), 1, 2, [&](std::size_t part) {
        if (part == 0)
            castShadow();
        else
            scaleCoverage();
    });
    PlacedPhone placed{layers.phoneChrome.cacheKey(),
                       layers.shadow,
                       layers.phoneScale,
                       k,
                       picture,
                       screenCoverage,
                       padding,
                       screen,
                       fullyCoveredPart(screenCoverage, screen)};
    std::lock_guard lock(m_cacheLock);
    m_placed = placed;
    return placed;
}

std::optional<QSize> SceneCompositor::screenSize(const SceneFrame& frame, const SceneLayers& layers,
                                                 const RecordingScene& scene, QSize output) {
    const auto place = phonePlace(frame, layers, scene, output);
    return place ? std::optional(place->screen.size()) : std::nullopt;
}

std::optional<SceneCompositor::PhonePlace> SceneCompositor::phonePlace(const SceneFrame& frame,
                                                                       const SceneLayers& layers,
                                                                       const RecordingScene& scene, QSize output) {
    const double s = scene.stageSize.width > 0 ? output.width() / scene.stageSize.width : 0;
    const double k = s * frame.camera.zoom / layers.phoneScale;
    if (!frame.showsPhone || !(k > 0))
        return std::nullopt;
    const QTransform stage = stageToOutput(frame.camera, scene.stageSize, output.width());
    const double margin = layers.phoneMargin;
    // Whole pixels, so that the scaled pictures are copied rather than resampled.
    const QPoint chromeOrigin =
        stage.map(QPointF(frame.phoneRect.minX() - margin, frame.phoneRect.minY() - margin)).toPoint();
    const QRectF video(chromeOrigin.x() + layers.videoRect.x() * k, chromeOrigin.y() + layers.videoRect.y() * k,
                       layers.videoRect.width() * k, layers.videoRect.height() * k);
    const QRect screen(QPoint(int(std::lround(video.left())), int(std::lround(video.top()))),
                       QPoint(int(std::lround(video.right())) - 1, int(std::lround(video.bottom())) - 1));
    return PhonePlace{k, chromeOrigin, screen};
}

QRegion SceneCompositor::hiddenByVideo(const SceneLayers& layers, const PhonePlace& place,
                                       const std::optional<QImage>& video, const QImage& canvas) const {
    // Where the coverage is whole, the opaque video's own pass (`drawThroughCoverage` of an
    // 8-bit video onto an 8- or 16-bit canvas) writes every pixel; the painter's way blends.
    const bool passWritesWhole = canvas.format() == QImage::Format_ARGB32_Premultiplied ||
                                 canvas.format() == QImage::Format_RGBA64_Premultiplied;
    if (!video || video->isNull() || video->format() != QImage::Format_ARGB32_Premultiplied || !passWritesWhole)
        return {};
    return placedPhone(layers, place).solidScreen.translated(place.chromeOrigin);
}

void SceneCompositor::paintPhone(QImage& canvas, QPoint origin, const QRect& visible, const PhonePlace& place,
                                 const SceneLayers& layers, const std::optional<QImage>& video) const {
    const PlacedPhone placed = placedPhone(layers, place);
    QPainter painter(&canvas);
    painter.translate(-origin);
    // Rectangle by rectangle: under a clip of several the painter blends on threads of
    // its own, which costs more than it saves.
    for (const QRect& shown : QRegion(visible).subtracted(hiddenByVideo(layers, place, video, canvas))) {
        painter.setClipRect(shown);
        painter.drawImage(place.chromeOrigin - QPoint(placed.padding, placed.padding), placed.picture);
    }
    const QRect area = place.screen.intersected(visible);
    if (!video || video->isNull() || area.isEmpty())
        return;
    // The video through the screen's coverage, over the chrome's black screen. A video
    // already at the screen's size is read in place; another is resampled bilinearly.
    painter.end();
    const QRect part = area.translated(-place.screen.topLeft());
    const QImage screen =
        video->size() == place.screen.size()
            ? QImage(video->constBits() + qsizetype(part.top()) * video->bytesPerLine() + part.left() * 4, part.width(),
                     part.height(), video->bytesPerLine(), video->format())
            : bilinearScaled(*video, place.screen.size(), part);
    drawThroughCoverage(canvas, area.topLeft() - origin, screen, placed.coverage, place.chromeOrigin - origin);
}

void SceneCompositor::paintPhoneLayer(QPainter& painter, const SceneFrame& frame, const SceneLayers& layers,
                                      const RecordingScene& scene, const PhonePlace& place,
                                      const std::optional<QImage>& video, QSize output, const QRect& visible) const {
    // A phone entering or leaving is drawn whole into a layer of its own, which the
    // entrance moves, blurs and fades.
    const PlacedPhone placed = placedPhone(layers, place);
    const QRect whole(place.chromeOrigin - QPoint(placed.padding, placed.padding), placed.picture.size());
    QImage phone = blankLike(whole.size());
    paintPhone(phone, whole.topLeft(), whole, place, layers, video);
    const EntranceState& entrance = *frame.entrance;
    const double s = scene.stageSize.width > 0 ? output.width() / scene.stageSize.width : 0;
    if (entrance.blur > 0.1)
        gaussianBlur(phone, entrance.blur * s * 0.95);
    const QTransform stage = stageToOutput(frame.camera, scene.stageSize, output.width());
    const QPointF c = stage.map(QPointF(frame.phoneRect.midX(), frame.phoneRect.midY()));
    QTransform move;
    move.translate(c.x() + entrance.offset.width * s, c.y() + entrance.offset.height * s);
    move.scale(entrance.scale, entrance.scale);
    move.translate(-c.x(), -c.y());
    painter.save();
    painter.setClipRect(visible);
    painter.setTransform(move, true);
    painter.setOpacity(std::clamp(entrance.opacity, 0.0, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(whole.topLeft(), phone);
    painter.restore();
}

std::optional<QImage> SceneCompositor::screenVideo(const SceneFrame& frame,
                                                   const std::optional<PhonePlace>& place) const {
    std::optional<QImage> video = frame.video;
    if (place && video && !video->isNull() && place->screen.width() < kDownscaleThreshold * video->width()) {
        // A shrinking video is scaled once for all bands, averaging its pixels.
        std::lock_guard lock(m_cacheLock);
        if (m_shrunkVideo.source != video->cacheKey() || m_shrunkVideo.image.size() != place->screen.size()) {
            // The last frame's buffer once nobody draws it: fresh memory for every frame
            // costs a page fault per page written.
            if (m_shrunkVideo.image.size() != place->screen.size() || !m_shrunkVideo.image.isDetached())
                m_shrunkVideo.image = QImage(place->screen.size(), QImage::Format_ARGB32_Premultiplied);
            if (m_framePictures && halvingsToward(video->size(), place->screen.size()) > 0)
                shrinkPicture(m_framePictures->halved(*video), m_shrunkVideo.image);
            else
                shrinkPicture(*video, m_shrunkVideo.image);
            m_shrunkVideo.source = video->cacheKey();
        }
        return m_shrunkVideo.image;
    }
    // The screen's coverage cuts the video through its alpha.
    if (video && video->format() != QImage::Format_ARGB32_Premultiplied)
        video = video->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return video;
}

bool SceneCompositor::drawsWhole(const SceneFrame& frame, double width) {
    const bool blurs = frame.motion && (zoomBlurAmount(frame.motion->zoomChange, width) > 0 ||
                                        panBlurRadius(frame.motion->pan, width) > 0);
    return blurs || (frame.webcam && frame.webcamPose) || frame.caption;
}

QRegion SceneCompositor::changedPart(const SceneFrame& frame, const SceneFrame& previous, const SceneLayers& layers,
                                     const RecordingScene& scene, QSize output) {
    const QRect whole(QPoint(0, 0), output);
    const bool resting = frame.camera == previous.camera && frame.phoneRect == previous.phoneRect &&
                         frame.showsPhone == previous.showsPhone && !frame.entrance && !previous.entrance &&
                         frame.ambient.empty() && previous.ambient.empty() && !drawsWhole(frame, output.width()) &&
                         !drawsWhole(previous, output.width());
    if (!resting)
        return whole;
    QRegion changed;
    if (const auto place = phonePlace(frame, layers, scene, output)) {
        // A video at the screen's size lands on it pixel for pixel.
        const bool videoPlaced = frame.video && frame.videoChanged && frame.video->size() == place->screen.size();
        changed += videoPlaced ? frame.videoChanged->translated(place->screen.topLeft()).intersected(place->screen)
                               : QRegion(place->screen);
    }
    const double s = scene.stageSize.width > 0 ? output.width() / scene.stageSize.width : 0;
    for (const SceneFrame* drawn : {&frame, &previous}) {
        if (drawn->pointer)
            changed += pointerBounds(*drawn->pointer, layers, s, drawn->camera.zoom);
        for (const PointerPose& finger : drawn->fingers)
            changed += pointerBounds(finger, layers, s, drawn->camera.zoom);
    }
    return changed.intersected(whole);
}

void SceneCompositor::composePart(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene,
                                  QImage& target, const QRegion& region) const {
    if (drawsWhole(frame, target.width())) {
        compose(frame, layers, scene, false, target);
        return;
    }
    const QSize output = target.size();
    const auto place = phonePlace(frame, layers, scene, output);
    const std::optional<QImage> video = screenVideo(frame, place);
    for (const QRect& rect : region) {
        const QRect visible = rect.intersected(target.rect());
        if (visible.isEmpty())
            continue;
        QImage part(
            target.bits() + qsizetype(visible.top()) * target.bytesPerLine() + visible.left() * (target.depth() / 8),
            visible.width(), visible.height(), target.bytesPerLine(), target.format());
        composeBand(frame, layers, scene, false, place, video, part, visible, output);
    }
}

void SceneCompositor::compose(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene,
                              bool phoneOnly, QImage& target) const {
    const QSize output = target.size();
    const auto place = phonePlace(frame, layers, scene, output);
    const std::optional<QImage> video = screenVideo(frame, place);
    forEachBand(target, [&](QImage& band, int top) {
        composeBand(frame, layers, scene, phoneOnly, place, video, band, QRect(QPoint(0, top), band.size()), output);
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
                                  bool phoneOnly, const std::optional<PhonePlace>& place,
                                  const std::optional<QImage>& video, QImage& band, const QRect& visible,
                                  QSize output) const {
    const QTransform stage = stageToOutput(frame.camera, scene.stageSize, output.width());
    const double s = scene.stageSize.width > 0 ? output.width() / scene.stageSize.width : 0;
    {
        QPainter painter(&band);
        painter.translate(-visible.topLeft());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRegion hidden = place && !frame.entrance ? hiddenByVideo(layers, *place, video, band) : QRegion();
        const QImage background = phoneOnly ? QImage() : blurredBackground(layers);
        for (const QRect& shown : QRegion(visible).subtracted(hidden)) {
            painter.setClipRect(shown);
            if (phoneOnly) {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.fillRect(visible, Qt::transparent);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            } else {
                paintBackground(painter, background, stage.mapRect(toQRectF(scene.canvasRect)), visible);
                for (const AmbientOverlay& overlay : frame.ambient)
                    paintOverlay(painter, overlay, stage);
            }
        }
        painter.setClipping(false);
        if (place && frame.entrance)
            paintPhoneLayer(painter, frame, layers, scene, *place, video, output, visible);
    }
    if (place && !frame.entrance)
        paintPhone(band, visible.topLeft(), visible, *place, layers, video);
    if (phoneOnly)
        return;
    // A part drawn again may be one of many small ones: the painter's way to a pointer
    // that lies outside it costs more than drawing the part.
    const auto reaches = [&](const PointerPose& pose) {
        return pointerBounds(pose, layers, s, frame.camera.zoom).intersects(visible);
    };
    QPainter painter(&band);
    painter.translate(-visible.topLeft());
    if (frame.pointer && reaches(*frame.pointer))
        paintPointer(painter, *frame.pointer, layers, s, frame.camera.zoom);
    for (const PointerPose& finger : frame.fingers)
        if (reaches(finger))
            paintPointer(painter, finger, layers, s, frame.camera.zoom);
}

}  // namespace mirovan
