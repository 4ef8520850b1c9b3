/*
 * Turns a canvas and a resolution choice into a pixel size, scaling both sides by one factor to
 * keep the proportions up to rounding.
 */
#include "media/recording/RecordingSettings.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

std::optional<PixelSize> outputSize(RecordingResolution resolution, const Rect& canvas, double scale) {
    const double width = canvas.size.width;
    const double height = canvas.size.height;
    // Written as negations so that a NaN side is refused too.
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    const double shorter = std::min(width, height);
    double factor = scale;
    switch (resolution) {
    case RecordingResolution::window: break;
    case RecordingResolution::p1080: factor = 1080 / shorter; break;
    case RecordingResolution::p1440: factor = 1440 / shorter; break;
    case RecordingResolution::p2160: factor = 2160 / shorter; break;
    }
    const double w = std::round(width * factor);
    const double h = std::round(height * factor);
    // Also refuses NaN and sizes no integer holds.
    if (!(w >= 2 && h >= 2 && w < 1e9 && h < 1e9))
        return std::nullopt;
    // Clearing the lowest bit rounds an odd side down: 393 x 852 at p1080 gives 1080 x 2341, then
    // 1080 x 2340.
    return PixelSize{static_cast<int64_t>(w) & ~int64_t{1}, static_cast<int64_t>(h) & ~int64_t{1}};
}

}  // namespace mirovan
