/*
 * Fits a framed phone into a canvas and places the video inside it. The layout settles the
 * screen's aspect first, solves for the largest screen that fits with its frame, then adds padding
 * and borders to get the outer size. Only then can the phone's offset be clamped, since the clamp
 * needs that outer size.
 */
#include "media/scene/RecordingScene.h"

#include <algorithm>

#include "model/look/StageCamera.h"
#include "model/phone/PointerGeometry.h"

namespace mirovan {

namespace {

// Width over height of the screen. The frame's own screen wins over the video's shape, and a side
// of zero falls back to 6:13.
double screenAspect(const ResolvedFrame& frame, Size video) {
    if (const auto* skin = std::get_if<ResolvedFrame::Skin>(&frame.frame)) {
        const Rect& screen = skin->skin.screenRect;
        return screen.height() > 0 ? screen.width() / screen.height() : 6.0 / 13.0;
    }
    if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame)) {
        const auto& pixels = iphone->display.pixelSize;
        return pixels.height > 0 ? double(pixels.width) / pixels.height : 6.0 / 13.0;
    }
    return video.width > 0 && video.height > 0 ? video.width / video.height : 6.0 / 13.0;
}

}  // namespace

Rect videoRectInFrame(const ResolvedFrame& frame, Size screen, Size video) {
    const PhoneFrameLayout layout = phoneFrameLayout(frame.metrics(), screen.width, screen.height);
    const bool fills = !std::holds_alternative<ResolvedFrame::Generic>(frame.frame);
    // The video is fitted at the origin first, then shifted by the screen's place in the frame.
    Rect placed = aspectRect(fills, video, Rect{{0, 0}, layout.screenRect.size});
    placed.origin.x += layout.screenRect.minX();
    placed.origin.y += layout.screenRect.minY();
    return placed;
}

RecordingScene RecordingScene::layout(const Appearance& look, const ResolvedFrame& frame, Size canvas, Size video) {
    const double s = look.stagePhoneScale;
    const double roomWidth = std::max(1.0, canvas.width - 48) * s;
    const double roomHeight = std::max(1.0, canvas.height - 48) * s;
    const double aspect = screenAspect(frame, video);
    const FrameMetrics m = frame.metrics();
    // Each side of the room allows its own screen width, and the smaller one fits both.
    const double sw = std::max(1.0, std::min((roomWidth - 2 * m.inset) / m.canvasWidthFactor(aspect),
                                             (roomHeight - 2 * m.inset) / m.canvasHeightFactor(aspect)));
    const double sh = sw / aspect;
    // The reference side is the short one, but never more than the long side at 16:9.
    const double reference = std::min(std::max(sw, sh) / 1.7778, std::min(sw, sh));
    // A 300 × 400 screen has a reference of 400 / 1.7778 ≈ 225 rather than 300. The padding is
    // doubled because it lies on both sides.
    const double padding = 2 * (reference * m.insetPerShortSide + m.inset);
    const double fw = padding + sw * (m.left + 1 + m.right);
    const double fh = padding + sh * (m.top + 1 + m.bottom);
    const Rect canvasRect{{0, 0}, canvas};
    const Point offset = StageCamera::clampedPhoneOffset(look.stagePhoneOffset, {fw, fh}, canvasRect);
    // The offset is a share of the canvas: 0.1 on a width of 1000 puts the centre at 600.
    const Point center{canvas.width / 2 + canvas.width * offset.x, canvas.height / 2 + canvas.height * offset.y};
    const Rect videoInFrame = videoRectInFrame(frame, {sw, sh}, video);
    return {{0, 0},     canvas,
            canvasRect, Rect{{center.x - fw / 2, center.y - fh / 2}, {fw, fh}},
            {sw, sh},   0.11 * videoInFrame.width()};
}

}  // namespace mirovan
