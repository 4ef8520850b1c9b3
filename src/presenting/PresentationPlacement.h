#pragma once

#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// Where the presentation window opens: the first screen other than the one to avoid, in
// full screen; when every screen is the avoided one, that screen as a window. The window
// frame is 70 % of the visible width (at most 1280) with the stage's aspect, centred, and
// shrunk until both sides fit the visible frame.
struct PresentationPlacement {
    int screen = 0;  // index into the visible frames
    Rect frame;
    bool fullScreen = false;

    friend bool operator==(const PresentationPlacement&, const PresentationPlacement&) = default;
};

// `visibleFrames` lists the screens in the system's order; nothing when there is none.
std::optional<PresentationPlacement> placePresentationWindow(const std::vector<Rect>& visibleFrames,
                                                             std::optional<int> avoid,
                                                             std::optional<Size> stageSize);

// Height over width of the stage, 0.5625 when it has no usable size.
double stageAspect(std::optional<Size> stageSize);

}  // namespace mirovan
