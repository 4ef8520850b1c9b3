/*
 * Pure geometry for opening the presentation window: it picks a screen, then sizes and centres a
 * frame on it from the stage's aspect.
 */
#include "presenting/PresentationPlacement.h"

#include <algorithm>

namespace mirovan {

double stageAspect(std::optional<Size> stageSize) {
    if (!stageSize || stageSize->width <= 0 || stageSize->height <= 0)
        return 0.5625;
    return stageSize->height / stageSize->width;
}

std::optional<PresentationPlacement> placePresentationWindow(const std::vector<Rect>& visibleFrames,
                                                             std::optional<int> avoid,
                                                             std::optional<Size> stageSize) {
    if (visibleFrames.empty())
        return std::nullopt;
    PresentationPlacement placement;
    const int count = static_cast<int>(visibleFrames.size());
    int chosen = -1;
    for (int i = 0; i < count; ++i)
        if (!avoid || i != *avoid) {
            chosen = i;
            break;
        }
    // With two screens and avoid = 0, screen 1 is chosen in full screen. With one screen and avoid
    // = 0, nothing is chosen and the clamp below yields screen 0, windowed.
    if (chosen >= 0) {
        placement.fullScreen = true;
    } else {
        chosen = std::clamp(avoid.value_or(0), 0, count - 1);
    }
    placement.screen = chosen;

    const Rect& visible = visibleFrames[static_cast<size_t>(chosen)];
    const double aspect = stageAspect(stageSize);
    // A 1920 by 1080 area gives min(1344, 1280) = 1280 wide and, at 0.5625, 720 high.
    double width = std::min(0.7 * visible.size.width, 1280.0);
    double height = width * aspect;
    // A tall stage would reach past the screen's top and bottom.
    if (height > visible.size.height) {
        // For a 1000 by 800 area and aspect 2, 700 by 1400 becomes 400 by 800. The width only
        // shrinks here, so it still fits.
        height = visible.size.height;
        width = height / aspect;
    }
    placement.frame = Rect{{visible.midX() - width / 2, visible.midY() - height / 2}, {width, height}};
    return placement;
}

}  // namespace mirovan
