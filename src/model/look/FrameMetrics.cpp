/*
 * Converts between a phone screen's size and the size of the frame around it. Metrics come from a
 * skin's margins or from a bezel's relative inset, and the other methods apply them in either
 * direction. phoneFrameLayout goes from screen to frame, then calls screenRect to find the screen
 * within that frame.
 */
#include "model/look/FrameMetrics.h"

#include <algorithm>
#include <cmath>

#include "model/look/DeviceSkin.h"

namespace mirovan {

namespace {

constexpr double kSixteenNinths = 1.7777777777777777;

// Reference side ÷ screen width, from the screen's height ÷ width.
double referenceScale(double heightPerWidth) {
    // An undefined ratio falls back to 9/16, the same value that caps wide screens below.
    if (std::isnan(heightPerWidth))
        return 0.5625;
    if (heightPerWidth < 1)
        return std::min(heightPerWidth, 0.5625);
    return std::min(heightPerWidth / (16.0 / 9.0), 1.0);
}

}  // namespace

FrameMetrics FrameMetrics::forSkin(const DeviceSkin& skin) {
    const Rect& r = skin.screenRect;
    const Size& canvas = skin.canvasSize;
    return {r.minX() / r.width(),
            (canvas.width - r.maxX()) / r.width(),
            r.minY() / r.height(),
            (canvas.height - r.maxY()) / r.height(),
            0,
            0};
}

FrameMetrics FrameMetrics::forBezel(double bezel) {
    FrameMetrics metrics;
    // A bezel of 12 gives 13.5 / 400 = 0.03375; a bezel of 0 gives no inset.
    metrics.insetPerShortSide = (bezel > 0 ? bezel + 1.5 : bezel) / 400;
    return metrics;
}

double FrameMetrics::canvasWidthFactor(double aspect) const {
    return 1 + left + right + 2 * insetPerShortSide * referenceScale(1 / aspect);
}

double FrameMetrics::canvasHeightFactor(double aspect) const {
    return (1 + top + bottom) / aspect + 2 * insetPerShortSide * referenceScale(1 / aspect);
}

Rect FrameMetrics::screenRect(const Rect& frame) const {
    const double W = frame.width(), H = frame.height();
    const double longSide = std::max(W, H), shortSide = std::min(W, H);
    // Recovers the padding from the outer size, where it is already included, hence the 2 *
    // insetPerShortSide in the divisors. With 0.03375 and a 427 × 827 frame, the candidates are
    // about 15.1 and 13.5; the smaller one leaves a 400 × 800 screen.
    const double padding =
        inset + std::min(insetPerShortSide * (longSide - 2 * inset) / (2 * insetPerShortSide + kSixteenNinths),
                         insetPerShortSide * (shortSide - 2 * inset) / (2 * insetPerShortSide + 1));
    const double screenWidth = (W - 2 * padding) / (1 + left + right);
    const double screenHeight = (H - 2 * padding) / (1 + top + bottom);
    // With y growing upwards the offset from the origin is the bottom margin, not the top one.
    return {{frame.minX() + padding + left * screenWidth, frame.minY() + padding + bottom * screenHeight},
            {screenWidth, screenHeight}};
}

Size FrameMetrics::paddedCanvasSize(double width, double height) const {
    const double doubled =
        2 * (inset + insetPerShortSide * std::min(std::min(width, height), std::max(width, height) / (16.0 / 9.0)));
    return {std::round(width * (1 + left + right) + doubled + 180),
            std::round(height * (1 + top + bottom) + doubled + 180)};
}

PhoneFrameLayout phoneFrameLayout(const FrameMetrics& metrics, double screenWidth, double screenHeight) {
    const double reference =
        std::min(std::max(screenWidth, screenHeight) / kSixteenNinths, std::min(screenWidth, screenHeight));
    const double totalInset = 2 * (reference * metrics.insetPerShortSide + metrics.inset);
    const double frameWidth = screenWidth * (1 + metrics.left + metrics.right) + totalInset;
    const double frameHeight = screenHeight * (1 + metrics.top + metrics.bottom) + totalInset;
    const Rect upward = metrics.screenRect({{0, 0}, {frameWidth, frameHeight}});
    // Flips to y down: with margins of 0.1 above and 0.2 below a screen 1000 high, 1300 - 1200
    // puts it at 100.
    return {{frameWidth, frameHeight},
            {{upward.minX(), frameHeight - upward.maxY()}, {upward.width(), upward.height()}}};
}

}  // namespace mirovan
