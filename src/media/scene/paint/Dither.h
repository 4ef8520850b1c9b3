#pragma once

#include <cstdint>

#include "platform/core/pixels/DitherNoise.h"

namespace mirovan {

// Adds noise of at most one step to every colour channel of the opaque pixels of one
// row of an 8-bit premultiplied picture (row `y`, `width` pixels, from `source` into
// `target`, which may be the same), so that smooth gradients do not band once encoded.
// The noise is one fixed tile shared by the whole program.
void ditherRow(const uint32_t* source, uint32_t* target, int width, int y);

// The noise of row `y` for code that dithers pixels as it reads them.
DitherNoise ditherNoise(int y);

}  // namespace mirovan
