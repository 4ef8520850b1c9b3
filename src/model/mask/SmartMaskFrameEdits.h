#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/mask/SmartMaskFrames.h"

namespace mirovan {

// Corrections of a followed smart mask after the fact. Each returns a new record.

// Empties the frames timed from start to end (both included) except the frames shown at the
// keep times; outlines and regions come back with one entry per frame.
SmartMaskFrames clearingFrames(const SmartMaskFrames& frames, double start, double end, std::span<const double> keep);

// Empties start to end and refills the span both records cover with the other record's
// frames. A record of another side cannot refill this one: the span is only emptied.
SmartMaskFrames replacingFrames(const SmartMaskFrames& frames, double start, double end,
                                const SmartMaskFrames& other);

// Adds a frame at each extra time between two followed frames whose mask moved: the nearer
// frame's cells, shifted along the straight motion of the mask's box. Adding drops outlines.
// The frames are rearranged in their own pixel buffer, so a record whose buffer has room
// for the added frames never holds its cells twice.
SmartMaskFrames interpolatingFrames(SmartMaskFrames frames, std::span<const double> extra);

// Redraws each frame's mask as its filled bounding box, or as the filled convex hull of
// each of its 4-connected parts.
SmartMaskFrames rebuildShapes(const SmartMaskFrames& frames, bool asBoxes);

// A cell corner in grid units: cell (c, r) spans x from c to c + 1 and y from r to r + 1.
struct HullPoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const HullPoint&, const HullPoint&) = default;
};

// The hull's corners in order, collinear points dropped.
std::vector<HullPoint> convexHull(std::vector<HullPoint> points);

// Sets to 255 the cells of the frame starting at `firstCell` whose centres the hull covers.
void fillConvexHull(std::span<const HullPoint> hull, std::vector<uint8_t>& cells, size_t firstCell, int64_t side);

}  // namespace mirovan
