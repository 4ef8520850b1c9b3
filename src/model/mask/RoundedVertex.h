#pragma once

#include "platform/core/Geometry.h"

namespace mirovan {

// One corner of a rounded polygon: the corner point and the wanted corner radius, both
// in the polygon's own units.
struct RoundedVertex {
    Point point;
    double rounding = 0;

    friend bool operator==(const RoundedVertex&, const RoundedVertex&) = default;
};

}  // namespace mirovan
