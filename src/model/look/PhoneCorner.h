#pragma once

#include <optional>

#include "platform/core/Geometry.h"

namespace mirovan {

// A corner of the floating phone window, in the order corners are tried.
enum class PhoneCorner { topLeft, topRight, bottomLeft, bottomRight };

struct NearCorner {
    PhoneCorner corner;
    double distance;
};

// The first corner of `rect` (y up: the top edge is maxY) within `radius` of `point`, in
// declaration order, not the closest one.
std::optional<NearCorner> nearestPhoneCorner(Point point, const Rect& rect, double radius);

// The point's place in the rectangle, each coordinate clamped to 0…1; the centre
// (0.5, 0.5) for an empty rectangle.
Point unitPosition(Point point, const Rect& rect);

}  // namespace mirovan
