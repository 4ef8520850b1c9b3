#pragma once

#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// Two rows of 16-bit RGBA pixels (R, G, B, A words) and where their limited-range
// Rec. 709 4:2:0 10-bit samples go. The rows may be one and the same (a picture's odd
// last row), and so may their lumas.
struct Rec709TenBitRowPair {
    const uint16_t* row0;
    const uint16_t* row1;
    uint16_t* luma0;
    uint16_t* luma1;
    uint16_t* cb;
    uint16_t* cr;
    // The rows' width in pixels: an odd last column is paired with itself.
    int width;
};

// Converts columns `left` (even) to `end` of `rows`: each pixel's luma, and the chroma of
// each 2 × 2 block from the sums of its four pixels.
using Rec709TenBitRowsKernel = void (*)(const Rec709TenBitRowPair& rows, int left, int end);
Rec709TenBitRowsKernel rec709TenBitRowsAt(PixelLevel level);

}  // namespace mirovan
