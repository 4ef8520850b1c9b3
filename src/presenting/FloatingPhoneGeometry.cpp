/*
 * Works out sizes and places for the floating phone from plain numbers, holding no state. The
 * measure passed around is the long side of the phone's screen: with the aspect from phoneAspect
 * it gives the screen, then the window. A corner drag goes through draggedLength, whose result
 * still needs clampedLength before windowSize and keepingOppositeCorner can place the window.
 */
#include "presenting/FloatingPhoneGeometry.h"

#include <algorithm>
#include <cmath>

namespace mirovan::floating {

namespace {

// Half away from zero, as the window origin is placed.
double roundedAway(double value) { return std::round(value); }

bool isLeft(PhoneCorner corner) { return corner == PhoneCorner::topLeft || corner == PhoneCorner::bottomLeft; }
bool isTop(PhoneCorner corner) { return corner == PhoneCorner::topLeft || corner == PhoneCorner::topRight; }

}  // namespace

double phoneAspect(Size videoSize, const ResolvedFrame& frame) {
    double aspect = videoSize.width > 0 && videoSize.height > 0 ? videoSize.width / videoSize.height : 6.0 / 13.0;
    if (const auto* skin = std::get_if<ResolvedFrame::Skin>(&frame.frame)) {
        const Rect& screen = skin->skin.screenRect;
        if (screen.width() > 0 && screen.height() > 0)
            aspect = screen.width() / screen.height();
    } else if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame)) {
        const PixelSize& pixels = iphone->display.pixelSize;
        if (pixels.width > 0 && pixels.height > 0)
            aspect = double(pixels.width) / double(pixels.height);
    }
    return aspect;
}

Size screenSize(double length, double aspect) {
    return aspect <= 1 ? Size{aspect * length, length} : Size{length, length / aspect};
}

Size windowSize(const FrameMetrics& metrics, double length, double aspect) {
    const Size screen = screenSize(length, aspect);
    return metrics.paddedCanvasSize(screen.width, screen.height);
}

double clampedLength(double requested, Size available, const FrameMetrics& metrics, double aspect) {
    // Both quotients are screen widths, even the one from the height, so the smaller is the widest
    // screen that fits. With 300 and an aspect of 0.5 the long side is 600: a request of 900 gives
    // 600, one of 100 gives 320.
    const double fitWidth = (available.width - 2 * metrics.inset) / metrics.canvasWidthFactor(aspect);
    const double fitHeight = (available.height - 2 * metrics.inset) / metrics.canvasHeightFactor(aspect);
    const double fit = std::max(1.0, std::min(fitWidth, fitHeight));
    const double fittingLong = std::max(fit, fit / aspect);
    // The minimum wins over the fit: where just 250 fits, the result is 320.
    return std::min(std::max(kMinimumLength, fittingLong), std::max(kMinimumLength, requested));
}

double defaultLength(double visibleHeight) { return std::min(0.84 * visibleHeight - 13, 820.0); }

Rect centred(Point centre, Size size) {
    return {{roundedAway(centre.x - size.width / 2), roundedAway(centre.y - size.height / 2)}, size};
}

Point controlPanelOrigin(const Rect& window, Size panel, const Rect& visible) {
    const Rect canvas{{window.minX() + kMargin, window.minY() + kMargin},
                      {window.width() - 2 * kMargin, window.height() - 2 * kMargin}};
    double x = canvas.minX() - kPanelGap - panel.width;
    if (x < visible.minX())
        x = canvas.maxX() + kPanelGap;
    return {x, canvas.maxY() - panel.height};
}

double cornerRadius(Size screen) {
    const double longSide = std::max(screen.width, screen.height);
    const double shortSide = std::min(screen.width, screen.height);
    // A 400 by 880 screen gives min(400, 400) * 0.14 + 6.5 = 62.5, then 36.25; turning the phone
    // changes nothing.
    return (std::min(longSide / 2.2, shortSide) * 0.14 + 6.5) * 0.42 + 10;
}

Rect screenRectInWindow(Size window, const FrameMetrics& metrics) {
    const Size canvas{window.width - 2 * kMargin, window.height - 2 * kMargin};
    const Rect upward = metrics.screenRect({{0, 0}, canvas});
    // metrics.screenRect counts y from the canvas bottom, so the top comes from maxY: a canvas 900
    // high with its screen reaching up to 880 puts it at 110.
    return {{kMargin + upward.minX(), kMargin + canvas.height - upward.maxY()}, upward.size};
}

std::optional<PhoneCorner> resizeCorner(Point point, Size window, const FrameMetrics& metrics) {
    const Rect canvas{{kMargin, kMargin}, {window.width - 2 * kMargin, window.height - 2 * kMargin}};
    const double radius = cornerRadius(screenRectInWindow(window, metrics).size);
    // The corner test counts y upwards, and the margin is the same at top and bottom.
    const auto near = nearestPhoneCorner({point.x, window.height - point.y}, canvas, radius);
    if (!near)
        return std::nullopt;
    return near->corner;
}

double draggedLength(PhoneCorner corner, double startLength, double aspect, double dx, double dy) {
    const Size start = screenSize(startLength, aspect);
    const double sx = isLeft(corner) ? -1 : 1;
    // Down the screen grows a bottom corner and shrinks a top one.
    const double sy = isTop(corner) ? -1 : 1;
    // Averages the growth of the two axes, so the shape holds. For 400 by 800, pulling the bottom
    // right corner by (40, 80) gives 1.1 and 880; the same travel on the top left gives 0.9 and
    // 720.
    const double scale = ((start.width + sx * dx) / start.width + (start.height + sy * dy) / start.height) / 2;
    return std::max(0.05, scale) * startLength;
}

Rect keepingOppositeCorner(const Rect& start, PhoneCorner corner, Size size) {
    // A left corner moves the left edge and holds the right: from 100 to 680, a new width of 620
    // starts at 60.
    const double x = isLeft(corner) ? start.maxX() - size.width : start.minX();
    const double y = isTop(corner) ? start.maxY() - size.height : start.minY();
    return {{x, y}, size};
}

}  // namespace mirovan::floating
