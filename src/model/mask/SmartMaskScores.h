#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// Raw score grids of the segmentation model: side × side floats, row 0 first; a cell is
// positive when its score is above 0.

// The normalised box of the positive cells.
std::optional<Rect> maskBounds(std::span<const float> scores, int side);

// Sets every 4-connected positive part that lies wholly away from the prompt box (grown by
// half its longer side, at least 0.08) to −20. Parts that only touch the grown box count as away.
std::vector<float> clipMaskToBox(std::vector<float> scores, int side, const std::optional<Rect>& box);

}  // namespace mirovan
