#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/smartmask/AnalysisFrames.h"
#include "media/project/ProjectContent.h"
#include "model/mask/MaskFollowing.h"

namespace mirovan {

// Follows `target`, picked at `hint` at recording time `start`, through the whole
// recording: forward from `start` to the end, then backward from there to the beginning.
// Returns one sighting per frame in ascending time. `progress` gets a fraction after every
// forward frame and every backward window. Throws MediaError for a segment that cannot be
// read, CancelledError on a stop (checked before every frame).
std::vector<TextSighting> trackText(const std::string& target, const Rect& hint, double start,
                                    const ProjectContent& content, const std::function<void(double)>& progress,
                                    std::stop_token stop = {});

}  // namespace mirovan
