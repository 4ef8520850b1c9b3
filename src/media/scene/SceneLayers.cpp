/*
 * Renders the still pictures a scene is composed from: the background, the phone's chrome with its
 * screen mask, and the pointer sprites. build() makes a key for each group from the inputs that
 * shape it, copies the groups whose key matches `previous`, and queues the others as drawings that
 * run in parallel. The mask and video rectangle come after the drawings, because the mask compares
 * two finished chrome renders. Shadow and background blur are passed on as plain values outside
 * the keys, so changing them redraws nothing here.
 */
#include "media/scene/SceneLayers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QPainter>

#include "media/scene/paint/PhoneFramePainter.h"
#include "media/scene/paint/StageBackgroundContent.h"
#include "media/scene/paint/StageTransform.h"
#include "platform/core/ParallelEach.h"
#include "platform/core/SharedHelpers.h"

namespace mirovan {

namespace {

// No chrome picture is longer than this on its long side.
constexpr double kLongestChrome = 8192;

QImage renderBackground(const Appearance& look, const BackgroundPictures& pictures, Size canvas, double scale) {
    const int width = static_cast<int>(std::ceil(scale * canvas.width));
    const int height = static_cast<int>(std::ceil(scale * canvas.height));
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    StageBackgroundContent(look, pictures).paint(painter, QRectF(0, 0, width / scale, height / scale));
    return image;
}

// The picture extends the phone's frame by the margin on every side, so frame coordinates need the
// margin added before scaling. At least one pixel is kept each way, so that the painter has an
// image to draw on even for an empty layout.
QImage renderChrome(const ResolvedFrame& frame, const PhoneFrameLayout& layout, bool showsCamera, double scale,
                    const QColor& screen) {
    const double margin = SceneLayers::kPhoneMargin;
    QImage image(std::max(1, int(std::ceil((layout.frameSize.width + 2 * margin) * scale))),
                 std::max(1, int(std::ceil((layout.frameSize.height + 2 * margin) * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(margin, margin);
    paintPhoneFrame(painter, frame, toQRectF(layout.screenRect), showsCamera, screen);
    return image;
}

// White where the white-screen and black-screen renders differ: the screen.
QImage renderScreenMask(const QImage& black, const QImage& white) {
    // Both renders must have the same size and 32-bit pixels. Chrome that covers the screen looks
    // the same in both and gives 0; a soft edge gives its share, so channels of 200 over white and
    // 72 over black give 128.
    QImage mask(black.size(), QImage::Format_Alpha8);
    for (int y = 0; y < black.height(); ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        const auto* w = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < black.width(); ++x)
            out[x] = uchar(std::max({std::abs(qRed(w[x]) - qRed(b[x])), std::abs(qGreen(w[x]) - qGreen(b[x])),
                                     std::abs(qBlue(w[x]) - qBlue(b[x]))}));
    }
    return mask;
}

}  // namespace

std::string frameName(const ResolvedFrame& frame) {
    if (const auto* skin = std::get_if<ResolvedFrame::Skin>(&frame.frame))
        return DeviceSkin::displayName(skin->skin.id);
    if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame))
        return iphone->display.name;
    return "Generic";
}

std::optional<SceneLayers> SceneLayers::build(const RecordingScene& scene, const Appearance& look,
                                              const ResolvedFrame& frame, const BackgroundPictures& pictures,
                                              const SceneLayers* previous, Size videoSize, double scale) {
    const Rect& phone = scene.phoneRect;
    // Chrome is drawn at 1.5 times the output scale unless its long side would pass the limit. At
    // scale 2, a phone 3000 points long with its margins would need 9000 pixels, so the scale
    // drops from 3 to about 2.73.
    const double chromeScale =
        std::min(kLongestChrome / (std::max(phone.width(), phone.height()) + 2 * kPhoneMargin), 1.5 * scale);
    const double spriteScale = 1.5 * scale;
    SceneLayers layers;
    // The wallpaper is compared by its cache key, not by its pixels, so an equal picture loaded
    // again still causes a redraw.
    layers.backgroundKey = {look.backgroundKind,
                            look.gradientIndex,
                            look.motionIndex,
                            look.color,
                            look.imagePath,
                            look.ambientBase,
                            pictures.wallpaper ? std::optional(pictures.wallpaper->cacheKey()) : std::nullopt,
                            pictures.isWallpaperLoading,
                            scene.canvasRect.size,
                            scale};
    // The video's size belongs here because videoRect is reused together with the chrome.
    layers.chromeKey = {frameName(frame), look.frameSelection, look.genericFrame, look.showsFrontCamera,
                        scene.screenSize, videoSize,           chromeScale};
    layers.pointerKey = {look.touchStyle, look.touchColor, look.adaptsTouchColor, scene.pointerDiameter, spriteScale};

    // The background, the two drawings of the chrome and the pointer's sprites are
    // independent, and the first three each take tens of milliseconds: they are drawn at once.
    std::vector<std::function<void()>> drawings;
    const bool drawsBackground = !previous || previous->backgroundKey != layers.backgroundKey;
    if (drawsBackground)
        drawings.emplace_back(
            [&] { layers.background = renderBackground(look, pictures, scene.canvasRect.size, scale); });
    else
        layers.background = previous->background;
    // Stays empty when the chrome is reused, which later skips the mask and video rectangle. Like
    // whiteChrome, it is declared out here because the drawings refer to it while they run.
    std::optional<PhoneFrameLayout> layout;
    QImage whiteChrome;
    if (previous && previous->chromeKey == layers.chromeKey) {
        layers.phoneChrome = previous->phoneChrome;
        layers.screenMask = previous->screenMask;
        layers.videoRect = previous->videoRect;
    } else {
        layout = phoneFrameLayout(frame.metrics(), scene.screenSize.width, scene.screenSize.height);
        drawings.emplace_back(
            [&] { whiteChrome = renderChrome(frame, *layout, look.showsFrontCamera, chromeScale, Qt::white); });
        drawings.emplace_back(
            [&] { layers.phoneChrome = renderChrome(frame, *layout, look.showsFrontCamera, chromeScale, Qt::black); });
    }
    if (previous && previous->pointerKey == layers.pointerKey) {
        layers.pointer = previous->pointer;
        layers.contrastPointers = previous->contrastPointers;
    } else {
        // Adaptive colour adds a black set and then a white one, in that order; otherwise
        // contrastPointers stays empty.
        drawings.emplace_back([&] {
            const double diameter = scene.pointerDiameter;
            layers.pointer = renderPointerSprites(look.touchStyle, look.touchColor, diameter, spriteScale);
            if (look.adaptsTouchColor)
                for (const RGBAColor& colour : {RGBAColor{0, 0, 0, 1}, RGBAColor{1, 1, 1, 1}})
                    layers.contrastPointers.push_back(
                        renderPointerSprites(look.touchStyle, colour, diameter, spriteScale));
        });
    }
    // Each drawing writes fields no other one touches, so they need no lock. All must have
    // finished when this returns: the code below reads their results, and they refer to locals.
    parallelEach(helpersAtThisThreadsPriority(), drawings.size(), drawings.size(),
                 [&](std::size_t index) { drawings[index](); });
    if (layout) {
        layers.screenMask = renderScreenMask(layers.phoneChrome, whiteChrome);
        // Moves the rectangle from frame points to chrome pixels: at scale 3, a left edge at 10
        // lands at three times the margin plus 30.
        const Rect r = videoRectInFrame(frame, scene.screenSize, videoSize);
        layers.videoRect = QRectF((r.minX() + kPhoneMargin) * chromeScale, (r.minY() + kPhoneMargin) * chromeScale,
                                  r.width() * chromeScale, r.height() * chromeScale);
    }
    if (drawsBackground && layers.background.isNull())
        return std::nullopt;
    layers.phoneScale = chromeScale;
    layers.pointerScale = spriteScale;
    layers.shadow = {look.shadowIntensity, !std::holds_alternative<ResolvedFrame::Skin>(frame.frame)};
    // Other kinds of background get 0 even if the look still carries a blur value.
    const bool blurs = look.backgroundKind == BackgroundKind::wallpaper || look.backgroundKind == BackgroundKind::image;
    layers.backgroundBlur = blurs ? look.wallpaperBlur : 0;
    return layers;
}

// Estimates the radius as the distance from the screen's leftmost edge to where its top row
// begins, in unscaled units. With a top row starting at 70, a left edge at 40 and a scale of 3,
// the result is 10. An empty mask, a mask with no pixel of at least 128, or a scale that is not
// positive gives 0.
double SceneLayers::measureScreenCornerRadius(const QImage& screenMask, double phoneScale) {
    if (screenMask.isNull() || !(phoneScale > 0))
        return 0;
    const QImage mask = screenMask.convertToFormat(QImage::Format_Alpha8);
    int top = -1;
    int firstInTop = 0;
    int leftmost = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            if (line[x] < 128)
                continue;
            if (top < 0) {
                top = y;
                firstInTop = x;
            }
            leftmost = std::min(leftmost, x);
            // Only the first covered pixel of a row matters, so holes further right have no
            // effect.
            break;
        }
    }
    if (top < 0)
        return 0;
    return std::max(firstInTop - leftmost, 0) / phoneScale;
}

}  // namespace mirovan
