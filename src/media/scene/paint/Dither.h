#pragma once

#include <cstdint>

namespace mirovan {

// Adds noise of at most one step to every colour channel of the opaque pixels of one
// row of an 8-bit premultiplied picture (row `y`, `width` pixels, from `source` into
// `target`, which may be the same), so that smooth gradients do not band once encoded.
// The noise is one fixed tile shared by the whole program.
void ditherRow(const uint32_t* source, uint32_t* target, int width, int y);

// The same noise for code that dithers pixels as it reads them: pixel x of row y gets
// `raise[x % kDitherPeriod]` added and `lower[x % kDitherPeriod]` taken away, byte by
// byte and saturating, when it is opaque (each colour byte 0 or 1, alpha 0).
constexpr int kDitherPeriod = 256;
struct DitherNoise {
    const uint32_t* raise;
    const uint32_t* lower;
};
DitherNoise ditherNoise(int y);

// One pixel dithered with the noise of its column.
uint32_t ditheredPixel(uint32_t pixel, uint32_t raise, uint32_t lower);

}  // namespace mirovan
