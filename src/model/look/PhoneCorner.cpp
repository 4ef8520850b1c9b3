/*
 * Finds a rectangle corner within reach of a point, and expresses a point as fractions of a
 * rectangle.
 */
#include "model/look/PhoneCorner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace mirovan {

std::optional<NearCorner> nearestPhoneCorner(Point point, const Rect& rect, double radius) {
    const std::array<std::pair<PhoneCorner, Point>, 4> corners{{
        {PhoneCorner::topLeft, {rect.minX(), rect.maxY()}},
        {PhoneCorner::topRight, {rect.maxX(), rect.maxY()}},
        {PhoneCorner::bottomLeft, {rect.minX(), rect.minY()}},
        {PhoneCorner::bottomRight, {rect.maxX(), rect.minY()}},
    }};
    for (const auto& [corner, at] : corners) {
        const double distance = std::hypot(point.x - at.x, point.y - at.y);
        // The limit is inclusive and the first hit wins: on a top edge 100 wide with radius 80, a
        // point 70 from the left gives topLeft, although topRight is only 30 away.
        if (distance <= radius)
            return NearCorner{corner, distance};
    }
    return std::nullopt;
}

Point unitPosition(Point point, const Rect& rect) {
    // The negated tests also catch NaN sizes and keep the divisions below away from zero.
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return {0.5, 0.5};
    const auto unit = [](double value) { return value <= 0 ? 0.0 : std::min(value, 1.0); };
    return {unit((point.x - rect.minX()) / rect.width()), unit((point.y - rect.minY()) / rect.height())};
}

}  // namespace mirovan
