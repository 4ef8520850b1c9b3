#pragma once

#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// `from` moved towards `to` by `weight` of 256, all four 8-bit channels at once (two per
// multiplication); the result is rounded down.
inline uint32_t mixPixels(uint32_t from, uint32_t to, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue = (((from & 0xff00ffu) * keep + (to & 0xff00ffu) * weight) >> 8) & 0xff00ffu;
    const uint32_t alphaGreen = (((from >> 8) & 0xff00ffu) * keep + ((to >> 8) & 0xff00ffu) * weight) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

// `out` = `from` moved towards `to` by `weight` of 256, pixel by pixel, as `mixPixels`.
using MixRowsKernel = void (*)(const uint32_t* from, const uint32_t* to, uint32_t* out, int count, uint32_t weight);
MixRowsKernel mixRowsAt(PixelLevel level);

}  // namespace mirovan
