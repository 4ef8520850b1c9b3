/*
 * Holds the arithmetic between three coordinate spaces: fractions of the shown picture, points of
 * the window and points of the display. It also picks the window and its scale, and samples a
 * frame's alpha to find the part worth showing. The functions keep no state, so callers pass in
 * the current crop and window frame each time.
 */
#include "device/apple/MirroringGeometry.h"

#include <cmath>

#include "device/apple/OpaqueContent.h"

namespace mirovan {

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap, and an empty
// one overlaps nothing.
bool overlaps(const Rect& a, const Rect& b) {
    return !a.isEmpty() && !b.isEmpty() && a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() &&
           b.minY() < a.maxY();
}

}  // namespace

std::optional<ShareableWindow> chooseMirroringWindow(const std::vector<ShareableWindow>& windows) {
    for (const ShareableWindow& window : windows)
        if (window.bundleID == kMirroringBundleID && window.frame.width() > 120 && window.frame.height() > 200)
            return window;
    return std::nullopt;
}

double backingScaleFor(const Rect& window, const std::vector<DisplayScreen>& screens) {
    for (const DisplayScreen& screen : screens)
        if (overlaps(screen.frame, window))
            return screen.backingScale;
    return 2.0;
}

std::optional<Rect> detectContentRect(const VideoFrame& frame) {
    const int width = frame.width();
    const int height = frame.height();
    if (width <= 0 || height <= 0 || !frame.data())
        return std::nullopt;
    // A 652 pixel wide frame gives step 5 and 130 columns; below 240 every pixel is read. Rows use
    // the same step, which keeps the grid's proportions.
    const int step = width < 240 ? 1 : width / 120;
    const int sampledWidth = width / step;
    const int sampledHeight = height / step;
    // A wide, very flat frame can have fewer rows than one step: 1200 by 5 gives step 10 and no
    // sampled row.
    if (sampledWidth == 0 || sampledHeight == 0)
        return std::nullopt;
    std::vector<uint8_t> alpha(static_cast<std::size_t>(sampledWidth) * static_cast<std::size_t>(sampledHeight));
    const uint8_t* pixels = frame.data();
    for (int row = 0; row < sampledHeight; ++row) {
        // Rows are found through bytesPerRow, which may exceed width times 4 when lines are
        // padded. Alpha is the fourth byte of a BGRA pixel, hence the + 3 below.
        const uint8_t* line = pixels + static_cast<std::size_t>(row) * step * frame.bytesPerRow();
        for (int column = 0; column < sampledWidth; ++column)
            alpha[static_cast<std::size_t>(row) * sampledWidth + column] =
                line[static_cast<std::size_t>(column) * step * 4 + 3];
    }
    return opaqueContentRect(alpha.data(), alpha.size(), sampledWidth, sampledHeight);
}

bool isWholeFrame(const Rect& rect) {
    constexpr double tolerance = 0.005;
    return std::abs(rect.minX()) <= tolerance && std::abs(rect.minY()) <= tolerance &&
           std::abs(rect.width() - 1) <= tolerance && std::abs(rect.height() - 1) <= tolerance;
}

MirroringFraming composeCrop(const Rect& crop, const Rect& rect, const Rect& windowFrame, double scale) {
    MirroringFraming framing;
    // With a crop starting at 0.1 and 0.8 wide, a rect starting at 0.25 and 0.5 wide gives a start
    // of 0.1 + 0.25 * 0.8 = 0.3 and a width of 0.4.
    framing.crop = Rect{{crop.minX() + rect.minX() * crop.width(), crop.minY() + rect.minY() * crop.height()},
                        {crop.width() * rect.width(), crop.height() * rect.height()}};
    // Measured from the window's own corner, so the window's position on the display is left out
    // here.
    framing.sourceRect = Rect{{windowFrame.width() * framing.crop.minX(), windowFrame.height() * framing.crop.minY()},
                              {windowFrame.width() * framing.crop.width(), windowFrame.height() * framing.crop.height()}};
    framing.outputWidth = static_cast<int>(framing.sourceRect.width() * scale);
    framing.outputHeight = static_cast<int>(framing.sourceRect.height() * scale);
    return framing;
}

// For a window at x 100, 400 wide, with a crop from 0.3 and 0.4 wide, x = 0.5 lands at 100 + 400 *
// (0.3 + 0.2) = 300.
Point mirroringPointerLocation(const Rect& windowFrame, const Rect& crop, double x, double y) {
    return {windowFrame.minX() + windowFrame.width() * (crop.minX() + crop.width() * x),
            windowFrame.minY() + windowFrame.height() * (crop.minY() + crop.height() * y)};
}

}  // namespace mirovan
