#pragma once

#include <QColor>
#include <QPointF>

#include <span>

class QPainter;

namespace mirovan {

// One ring of `paintConcentricRings`, in points: a band `width` wide lying inside the
// circle of `outerRadius`, at `opacity`.
struct RingBand {
    double outerRadius;
    double width;
    double opacity;
};

// Draws `rings` around `centre` in `colour`. Each ring's antialiased band is worked out
// at device resolution and laid straight on the painter's picture when that is a 32-bit
// image, touching only the pixels the bands cover (on any other device the rings go
// onto the painter as one picture): a ring grown to hundreds of pixels costs what its
// band covers, where a stroked path costs a frame. Only the pixels inside the painter's
// clip, taken as the rectangle around it, are worked out.
void paintConcentricRings(QPainter& painter, QPointF centre, std::span<const RingBand> rings, const QColor& colour);

}  // namespace mirovan
