#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/smartmask/AnalysisFrames.h"
#include "media/project/ProjectContent.h"
#include "model/mask/MaskFollowing.h"

namespace mirovan {

class Executor;

// Follows `target`, picked at `hint` at recording time `start`, through the whole
// recording: forward from `start` to the end, and backward from there to the beginning.
// With `helpers` (each thread reads with its own text engine), the backward pass runs on
// one of them when one is free meanwhile, else after the forward pass, and the forward
// pass has the likely reads of its coming frames made on another; the sightings are the
// same either way. Returns one sighting per frame in ascending time. `progress` gets the
// share done, rising, after every forward frame and every backward window, from either
// pass's thread, never after a stop. Throws MediaError for a segment that cannot be read,
// CancelledError on a stop (checked before every frame).
std::vector<TextSighting> trackText(const std::string& target, const Rect& hint, double start,
                                    const ProjectContent& content, const std::function<void(double)>& progress,
                                    std::stop_token stop = {}, Executor* helpers = nullptr);

}  // namespace mirovan
