#pragma once

#include <cstdint>

#include "platform/core/pixels/DitherNoise.h"
#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// Two rows of 8-bit BGRA pixels and where their limited-range Rec. 709 4:2:0 samples go.
// The rows may be one and the same (a picture's odd last row), and so may their lumas.
struct Rec709RowPair {
    const uint8_t* row0;
    const uint8_t* row1;
    uint8_t* luma0;
    uint8_t* luma1;
    uint8_t* cb;
    uint8_t* cr;
    // The rows' width in pixels: an odd last column is paired with itself.
    int width;
    // One noise for each row (see `DitherNoise`) when the pixels are dithered as they are read.
    const DitherNoise* noise;
};

// Converts columns `left` (even, and a multiple of 16 when dithered) to `end` of `rows`:
// each pixel's luma, and the chroma of each 2 × 2 block from the sums of its four pixels.
using Rec709RowsKernel = void (*)(const Rec709RowPair& rows, int left, int end);
Rec709RowsKernel rec709RowsAt(PixelLevel level);

}  // namespace mirovan
