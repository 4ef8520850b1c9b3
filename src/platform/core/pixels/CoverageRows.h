#pragma once

#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// x·a / 255 for coverages (one byte a pixel), rounded as the raster engine rounds
// premultiplied pixels.
inline uint8_t coverageTimes(uint32_t x, uint32_t a) {
    const uint32_t t = x * a + 0x80;
    return uint8_t((t + (t >> 8)) >> 8);
}

// Coverage `top` laid over coverage `below`.
inline uint8_t coverageOver(uint8_t top, uint8_t below) { return uint8_t(top + coverageTimes(below, 255 - top)); }

// `out` = coverageTimes(`in`, `factor`) along a row of `count` pixels.
using ScaleCoverageRowKernel = void (*)(const uint8_t* in, uint8_t* out, int count, uint8_t factor);
ScaleCoverageRowKernel scaleCoverageRowAt(PixelLevel level);

// `out` = coverageOver(`top`, `below`) along a row of `count` pixels; `out` may be either
// input.
using CoverageOverRowKernel = void (*)(const uint8_t* top, const uint8_t* below, uint8_t* out, int count);
CoverageOverRowKernel coverageOverRowAt(PixelLevel level);

}  // namespace mirovan
