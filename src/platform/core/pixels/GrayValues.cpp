#include "platform/core/pixels/GrayValues.h"

namespace mirovan {

namespace {

void grayValuesPlain(const uint8_t* levels, float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        values[i] = float(levels[i]) / 255.0f;
}

}  // namespace

// The compiler vectorises this loop itself in a release build: a hand-written SSE2 form
// gained nothing over it, so every level runs the plain one.
GrayValuesKernel grayValuesAt(PixelLevel) { return grayValuesPlain; }

}  // namespace mirovan
