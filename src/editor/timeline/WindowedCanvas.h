#pragma once

#include <optional>

#include "editor/timeline/TimelineScroll.h"

namespace mirovan {

// The part of a view `width` wide, whose left edge lies at lane-canvas x `origin`, that
// lies inside the scroll window, in the view's own x; none when nothing of it does.
inline std::optional<XRange> windowedRange(const XRange& window, double origin, double width) {
    const double lo = window.lower - origin > 0 ? window.lower - origin : 0;
    const double hi = window.upper - origin < width ? window.upper - origin : width;
    if (hi <= lo)
        return std::nullopt;
    return XRange{lo, hi};
}

}  // namespace mirovan
