#pragma once

#include <algorithm>
#include <cmath>

namespace mirovan {

// `value` limited to [low, high]; a NaN or infinity becomes `fallback`.
inline double clampedOrDefault(double value, double low, double high, double fallback) {
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, low, high);
}

}  // namespace mirovan
