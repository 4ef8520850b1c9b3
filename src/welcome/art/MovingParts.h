#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

namespace mirovan {

// A part of an illustration that changes with time: the area it covers at one time, in
// the art's points, and the values its look is drawn from there. Equal parts draw equal
// pixels, so a frame need only repaint the parts that differ from the frame before.
struct MovingPart {
    QRect area;
    std::vector<double> look;
    bool operator==(const MovingPart&) const = default;
};
using MovingParts = std::vector<MovingPart>;

// What to paint again going from the frame of `before` to the frame of `after`, matched
// part by part: both areas of every part that differs, and the area of a part that only
// one of them has. It comes as a few rectangles that do not overlap (overlapping ones
// are joined into the rectangle around them): Qt paints a picture inside a rectangle as
// a plain copy, but inside a region of many rectangles span by span, handing large jobs
// to its thread pool.
QRegion changedArea(const MovingParts& before, const MovingParts& after);

// The whole points covering `rect`, grown by one for antialiased edges.
QRect pointsCovering(const QRectF& rect);

}  // namespace mirovan
