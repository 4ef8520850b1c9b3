#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// The start (inclusive) and end (exclusive) of the longest run of true flags, the
// earlier one on ties; nothing without a true flag.
std::optional<std::pair<std::size_t, std::size_t>> longestTrueRun(const std::vector<bool>& flags);

// The opaque block of an alpha map (row by row, `width` × `height` samples) as fractions
// of the map: the longest run of rows with at least 60 % of samples at 200 or more, then
// within it the longest run of columns opaque in at least 60 % of those rows.
std::optional<Rect> opaqueContentRect(const uint8_t* alpha, std::size_t size, int width, int height);

}  // namespace mirovan
