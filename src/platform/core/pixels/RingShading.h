#pragma once

#include <array>
#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// One antialiased ring in device pixels: the band between radii `inner` and `outer`, its
// colour premultiplied by its opacity `alpha` (channels 0…255, alpha 0…1).
struct RingShade {
    float outer, inner;
    float red, green, blue, alpha;
};

// The premultiplied pixel `over` laid on each of `count` premultiplied pixels, rounded as
// Qt's raster engine blends a picture: each channel below weighted by 255 − alpha and
// divided by 255 as (t + t/256 + 128) / 256.
using LayRunKernel = void (*)(uint32_t* pixels, int count, uint32_t over);
LayRunKernel layRunAt(PixelLevel level);

// Lays `ring`, shaded by how much of each pixel its band covers, on the `count` pixels of
// `row` at `columns`, `dy` pixels below the ring's centre, whose column is `cx`.
void layRingEdges(uint32_t* row, const int* columns, int count, const RingShade& ring, float cx, float dy);

// The columns whose centres lie within each of the four radii that shade a ring's band,
// `dy` pixels below its centre, whose column is `cx`, as first and last (first > last
// when there are none): the band's reach (its outer edge moved out by half a pixel), its
// hole (the inner edge moved in), its solid (the outer edge moved in) and its inner edge
// (the inner edge moved out).
struct RingSpans {
    std::array<int, 4> first, last;
};
using RingSpansKernel = RingSpans (*)(const RingShade& ring, float cx, float dy);
RingSpansKernel ringSpansAt(PixelLevel level);

}  // namespace mirovan
