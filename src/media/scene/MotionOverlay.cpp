/*
 * Chooses a pixel size for the motion background and has it painted at that size, turning a null
 * picture into nothing.
 */
#include "media/scene/MotionOverlay.h"

#include <algorithm>
#include <cmath>

#include "media/scene/paint/MotionBackgroundPainter.h"

namespace mirovan {

namespace {

constexpr double kLongestSide = 1920;

}  // namespace

std::optional<QImage> motionImage(const MotionPreset& preset, double time, const Rect& rect, double scale) {
    const double width = rect.width();
    const double height = rect.height();
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    // For 1280 × 720 at scale 2 the limit gives 1.5, hence 1920 × 1080.
    const double s = std::min(kLongestSide / std::max(width, height), scale);
    // At least one pixel remains when a very thin side would round to zero.
    const QSize size(std::max(1, int(std::lround(width * s))), std::max(1, int(std::lround(height * s))));
    QImage image = motionBackgroundImage(preset, size, time);
    if (image.isNull())
        return std::nullopt;
    return image;
}

}  // namespace mirovan
