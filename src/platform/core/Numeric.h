#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mirovan {

// Converting an out-of-range double to an integer is undefined behaviour; every such
// conversion goes through here. Truncates toward zero, saturates at the type's ends,
// and turns NaN into zero.
template <class Int>
constexpr Int saturatingCast(double value) {
    static_assert(std::numeric_limits<Int>::is_integer);
    if (std::isnan(value))
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    // The largest value as a double rounds up past the integer's maximum for 64 bits,
    // so compare with >= against that rounded bound.
    constexpr double highest = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= lowest)
        return std::numeric_limits<Int>::lowest();
    if (value >= highest)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

inline int64_t saturatingInt64(double value) { return saturatingCast<int64_t>(value); }
inline int saturatingInt(double value) { return saturatingCast<int>(value); }

}  // namespace mirovan
