/*
 * Limits the timeline's height and decides which dragged height is remembered.
 */
#include "editor/window/EditorLayout.h"

#include <algorithm>

namespace mirovan {

EditorLayout::TimelineHeight EditorLayout::timelineHeight(double natural, double containerHeight, double stored) {
    // With natural 300, container 600 and stored 500, the cap is min(400, 300) = 300, and so is
    // the height.
    const double maxHeight =
        std::max(kMinTimelineHeight, std::min(containerHeight - kMinPreviewHeight, natural));
    const double wanted = stored > 0 ? stored : natural;
    return {std::min(maxHeight, std::max(kMinTimelineHeight, wanted)), maxHeight};
}

double EditorLayout::storedAfterResize(double dragged, double natural) {
    return dragged >= natural - 1 ? 0 : dragged;
}

}  // namespace mirovan
