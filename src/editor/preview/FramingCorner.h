#pragma once

#include <array>

#include "platform/core/Geometry.h"

namespace mirovan {

// The four resize handles of the framing box, in drawing order.
enum class FramingCorner { topLeft, topRight, bottomLeft, bottomRight };
constexpr std::array<FramingCorner, 4> kFramingCorners{FramingCorner::topLeft, FramingCorner::topRight,
                                                       FramingCorner::bottomLeft, FramingCorner::bottomRight};

// The framing box's moves, in coordinates normalised to the area it fills (0…1, y down).
namespace FramingBoxGeometry {

// `start` dragged by (dx, dy) with its corner opposite `corner` fixed: each side kept
// within `lower`…`upper` and the room to the area's edge, square (the larger side) when
// `locksAspect`. Dragging past the anchor measures on the same side: the box never flips.
Rect resize(FramingCorner corner, bool locksAspect, const Rect& start, double dx, double dy, double lower,
            double upper);
// `start` moved by (dx, dy), held inside the area with its size unchanged.
Rect move(const Rect& start, double dx, double dy);
// Where the title label's top-left corner goes for a frame in points: inside when the
// frame is at least 120 × 60, else above it when there is room, else below.
Point labelOrigin(const Rect& frame);

}  // namespace FramingBoxGeometry

}  // namespace mirovan
