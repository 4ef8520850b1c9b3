#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// Bounding boxes of Android display-cutout path descriptions (vector path syntax:
// M, L, T, H, V, C, S, Q, A, Z, upper case absolute, lower case relative). The box holds
// the end points and written control points; an arc contributes the box of its radii
// around the midpoint of its ends.

std::vector<std::string> tokenizeCutoutSpec(std::string_view spec);

// The next `count` tokens as numbers, moving `cursor` past them; nothing (cursor kept)
// when fewer remain or one is not a number.
std::optional<std::vector<double>> takeNumbers(size_t count, const std::vector<std::string>& tokens, size_t& cursor);

// Nothing when no point was reached; malformed text ends the walk early.
std::optional<Rect> cutoutPathFromSpec(std::string_view spec);

}  // namespace mirovan
