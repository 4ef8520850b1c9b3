#pragma once

#include <cstdint>

#include "platform/core/pixels/DitherNoise.h"
#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// One row of `width` pixels from `source` into `target` (which may be the same) with the
// row's dither noise on its opaque pixels.
using DitherRowKernel = void (*)(const uint32_t* source, uint32_t* target, int width, const DitherNoise& noise);
DitherRowKernel ditherRowAt(PixelLevel level);

// Grain on every byte of a row of `width` pixels, saturating: pixel x gets the bytes of
// `raise[(x + shift) % period]` added and those of `lower[…]` taken away. `period` is a
// power of two and `shift` a multiple of four.
using GrainRowKernel = void (*)(uint32_t* row, int width, const uint32_t* raise, const uint32_t* lower, int shift,
                                int period);
GrainRowKernel grainRowAt(PixelLevel level);

}  // namespace mirovan
