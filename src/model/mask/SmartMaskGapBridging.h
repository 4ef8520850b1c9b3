#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/mask/SmartMaskFrames.h"

namespace mirovan {

// Fills short runs of frames without a mask between two followed frames: each shows the
// nearer followed frame's cells, moved along the straight motion of the mask's box.
// Times, side and outlines stay; regions come back with one entry per frame.
SmartMaskFrames bridgingGaps(const SmartMaskFrames& frames);

// The followed frame that ends a gap after frame k (box `box`): the first frame within
// 0.2 s with a box of similar size, unless larger boxes lie between; else the first boxed
// frame after a gap that starts at k + 1 and lasts at most 0.15 s.
std::optional<size_t> bridgeTarget(std::span<const std::optional<Rect>> boxes, std::span<const double> times, size_t k,
                                   const Rect& box);

}  // namespace mirovan
