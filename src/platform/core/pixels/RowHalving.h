#pragma once

#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// The two rows halved after the current ones, whose pixels are fetched while these are
// halved: a phone frame is then read in half the time the processor's own look-ahead
// takes. Rows already in cache name themselves.
struct NextRows {
    const uint32_t* upper;
    const uint32_t* lower;
};

// The byte-wise average of two pixels, rounding up, as `_mm_avg_epu8` does it.
inline uint32_t averagePixels(uint32_t a, uint32_t b) { return (a | b) - (((a ^ b) & 0xfefefefeu) >> 1); }

// One row of a halved picture from two rows of the picture, `width` output pixels: each
// 2 × 2 block averaged rows first, then neighbours, rounding up each time.
using HalveRowsKernel = void (*)(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int width,
                                 const NextRows& next);
HalveRowsKernel halveRowsAt(PixelLevel level);

}  // namespace mirovan
