/*
 * Turns a canvas and a resolution choice into pixel dimensions by one factor for both sides, so
 * its proportions hold up to rounding.
 */
#include "media/project/ExportSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Numeric.h"

namespace mirovan {

std::optional<PixelDimensions> outputSize(RecordingResolution resolution, Size canvas, double scale) {
    // Put as a negation so that a NaN side is refused too.
    if (!(canvas.width > 0) || !(canvas.height > 0))
        return std::nullopt;
    const double shortSide = std::min(canvas.width, canvas.height);
    double factor = scale;
    switch (resolution) {
    case RecordingResolution::window: factor = scale; break;
    case RecordingResolution::p1080: factor = 1080 / shortSide; break;
    case RecordingResolution::p1440: factor = 1440 / shortSide; break;
    case RecordingResolution::p2160: factor = 2160 / shortSide; break;
    }
    const int width = saturatingInt(std::round(canvas.width * factor));
    const int height = saturatingInt(std::round(canvas.height * factor));
    if (width < 2 || height < 2)
        return std::nullopt;
    // Clearing the lowest bit takes an odd side down by one: 1512 x 982 at p1080 rounds to 1663 x
    // 1080 and becomes 1662 x 1080.
    return PixelDimensions{width & ~1, height & ~1};
}

}  // namespace mirovan
