#pragma once

#include <functional>
#include <stop_token>

#include "media/project/ProjectContent.h"
#include "model/mask/SmartMaskFrames.h"
#include "model/mask/SmartMaskPrompt.h"

namespace mirovan {

// Tracked frames tidied by the kind of prompt they followed: a box becomes one steady
// rounded box per frame (its corners measured on the recording), an object marked only
// by keeping clicks gets its outline fitted on every frame (progress 0.85 to 1), and one
// marked with a removing click has its short gaps bridged. Throws the frame readers'
// errors and CancelledError on a stop.
SmartMaskFrames cleanTrackedFrames(const SmartMaskPrompt& prompt, SmartMaskFrames frames,
                                   const ProjectContent& content, const std::function<void(double)>& progress,
                                   std::stop_token stop = {});

}  // namespace mirovan
