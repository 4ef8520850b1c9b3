#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include "media/project/ProjectContent.h"
#include "model/mask/SmartMaskFrames.h"
#include "model/mask/SmartMaskPrompt.h"

namespace mirovan {

struct SmartMaskModels;

// Follows the object a prompt picks through [start, end] of a recording with the memory
// networks: from the frame on screen at the prompt's time forward to the end, then
// backward to the start. A still object is sampled every 34 ms instead of every frame;
// the frames skipped where it moved are filled in from their neighbours.
class SmartMaskTracker {
public:
    // Progress runs from 0 to 0.85 (the outline pass reports the rest). With
    // `giveUpAfter`, a direction ends once the object has been lost for longer. Throws
    // AnalysisError (unreadableFrame) when no frame lies within half a second of the
    // prompt, the readers' and networks' errors, and CancelledError on a stop, which also
    // ends a network run in progress.
    static SmartMaskFrames track(const SmartMaskPrompt& prompt, double start, double end,
                                 const ProjectContent& content, const SmartMaskModels& models,
                                 std::optional<double> giveUpAfter, const std::function<void(double)>& progress,
                                 std::stop_token stop = {});
};

}  // namespace mirovan
