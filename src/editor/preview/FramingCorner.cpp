/*
 * Turns a drag into a new frame rectangle and finds a place for the frame's title. Nothing is
 * remembered between calls, so the caller passes the starting rectangle and the whole offset from
 * it each time. Resizing and moving work in shares of the area, the label in points.
 */
#include "editor/preview/FramingCorner.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

Rect FramingBoxGeometry::resize(FramingCorner corner, bool locksAspect, const Rect& start, double dx, double dy,
                                double lower, double upper) {
    const bool growsLeft = corner == FramingCorner::topLeft || corner == FramingCorner::bottomLeft;
    const bool growsUp = corner == FramingCorner::topLeft || corner == FramingCorner::topRight;
    const Point anchor{growsLeft ? start.maxX() : start.minX(), growsUp ? start.maxY() : start.minY()};
    const Point moving{growsLeft ? start.minX() : start.maxX(), growsUp ? start.minY() : start.maxY()};
    const Point dragged{std::clamp(moving.x + dx, 0.0, 1.0), std::clamp(moving.y + dy, 0.0, 1.0)};
    const double roomX = growsLeft ? anchor.x : 1 - anchor.x;
    const double roomY = growsUp ? anchor.y : 1 - anchor.y;
    // The limits apply in this order, so the area's edge wins over `lower`: with `lower` 0.1 and
    // 0.06 of room the side is 0.06.
    auto side = [&](double extent, double room) {
        if (extent <= lower)
            extent = lower;
        return std::min(std::min(extent, upper), room);
    };
    double width = side(std::abs(dragged.x - anchor.x), roomX);
    double height = side(std::abs(dragged.y - anchor.y), roomY);
    if (locksAspect) {
        // The larger side may not fit the other way, so both rooms cap it: 0.5 by 0.2 with 0.3 of
        // room in height gives 0.3 by 0.3.
        const double square = std::min(std::min(std::max(width, height), roomX), roomY);
        width = height = square;
    }
    return {{growsLeft ? anchor.x - width : anchor.x, growsUp ? anchor.y - height : anchor.y}, {width, height}};
}

Rect FramingBoxGeometry::move(const Rect& start, double dx, double dy) {
    // A frame 0.4 wide starting at 0.5 and dragged by 0.3 stops at 0.6.
    const double x = std::min(std::max(start.minX() + dx, 0.0), 1 - start.width());
    const double y = std::min(std::max(start.minY() + dy, 0.0), 1 - start.height());
    return {{x, y}, start.size};
}

Point FramingBoxGeometry::labelOrigin(const Rect& frame) {
    if (frame.width() >= 120 && frame.height() >= 60)
        return {frame.minX() + 8, frame.minY() + 8};
    if (frame.minY() - 24 - 4 >= 0)
        return {frame.minX(), frame.minY() - 24 - 4};
    return {frame.minX(), frame.maxY() + 6};
}

}  // namespace mirovan
