#pragma once

#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

enum class BoxAxis { width, height };

// True when `size` along the axis exceeds `reference` along it by more than
// max(0.03, 0.15 × reference).
bool grewBeyond(BoxAxis axis, Size size, Size reference);

// Repairs the per-frame boxes of a followed region (normalised image coordinates),
// walking forward and then backward from the trusted anchor frame: a box that suddenly
// grows and does not stay grown for at least 0.4 s, or that collapses to a sliver, is
// replaced by one of the previous size placed where the motion so far predicts. `times`
// holds at least as many entries as `boxes`. An anchor outside the boxes changes nothing.
std::vector<Rect> repairBoxTrack(const std::vector<Rect>& boxes, const std::vector<double>& times, long anchor);

}  // namespace mirovan
