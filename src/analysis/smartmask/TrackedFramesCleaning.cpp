/*
 * Picks the clean-up for tracked frames from the prompt alone. A box decides first, even when
 * there are clicks as well, and a prompt with neither gets its frames back unchanged.
 */
#include "analysis/smartmask/TrackedFramesCleaning.h"

#include <algorithm>

#include "analysis/smartmask/SmartMaskOutlinePass.h"
#include "model/mask/SmartMaskGapBridging.h"
#include "model/mask/SmartMaskSteadyBoxes.h"

namespace mirovan {

namespace {

// Holes in a box's track up to this long are filled in.
constexpr double kBoxGap = 0.15;

}  // namespace

SmartMaskFrames cleanTrackedFrames(const SmartMaskPrompt& prompt, SmartMaskFrames frames,
                                   const ProjectContent& content, const std::function<void(double)>& progress,
                                   std::stop_token stop) {
    if (prompt.box) {
        const double radius = estimateOutlineCornerRadius(frames, content, prompt.time, stop);
        return steadyBoxes(frames, kBoxGap, prompt.time, radius);
    }
    if (prompt.clicks.empty())
        return frames;
    const bool removes = std::any_of(prompt.clicks.begin(), prompt.clicks.end(),
                                     [](const SmartMaskClick& click) { return !click.keeps; });
    // One removing click among many is enough to skip the outline fitting.
    if (removes)
        return bridgingGaps(frames);
    // Gaps are bridged first, so the fitting works on the bridged frames. Only this path is given
    // `progress`.
    return fitFrameOutlines(bridgingGaps(frames), content, prompt.time, progress, stop);
}

}  // namespace mirovan
