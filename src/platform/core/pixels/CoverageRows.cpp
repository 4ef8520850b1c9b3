#include "platform/core/pixels/CoverageRows.h"

namespace mirovan {

namespace {

void scaleCoverageRowPlain(const uint8_t* in, uint8_t* out, int count, uint8_t factor) {
    for (int x = 0; x < count; ++x)
        out[x] = coverageTimes(in[x], factor);
}

void coverageOverRowPlain(const uint8_t* top, const uint8_t* below, uint8_t* out, int count) {
    for (int x = 0; x < count; ++x)
        out[x] = coverageOver(top[x], below[x]);
}

}  // namespace

// The compiler vectorises these loops itself in a release build: hand-written SSE2 forms
// gained nothing over them, so every level runs the plain ones.
ScaleCoverageRowKernel scaleCoverageRowAt(PixelLevel) { return scaleCoverageRowPlain; }

CoverageOverRowKernel coverageOverRowAt(PixelLevel) { return coverageOverRowPlain; }

}  // namespace mirovan
