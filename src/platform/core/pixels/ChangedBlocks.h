#pragma once

#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// Marks each block of `blockSamples` samples (16 or 32) where rows `a` and `b`, `width`
// 8-bit samples each, differ: `marks[k]` becomes 1 where samples [k · blockSamples,
// (k + 1) · blockSamples) differ, the last block as far as the row goes; other marks are
// left as they were. A block already marked is not compared again, so that rows of a
// picture that changed all over are read only until each block has been found changed.
using MarkChangedBlocksKernel = void (*)(const uint8_t* a, const uint8_t* b, int width, int blockSamples,
                                         uint8_t* marks);
MarkChangedBlocksKernel markChangedBlocksAt(PixelLevel level);

}  // namespace mirovan
