#include "platform/core/pixels/PatchDots.h"

#include <cstring>

namespace mirovan {

namespace {

void patchDotsPlain(const float* patch, std::int64_t w, std::int64_t h, const float* corner, std::int64_t stride,
                    float* dots) {
    for (std::int64_t k = 0; k < kPatchDotsBlock; ++k)
        dots[k] = 0;
    for (std::int64_t row = 0; row < h; ++row) {
        const float* p = patch + row * w;
        const float* q = corner + row * stride;
        for (std::int64_t column = 0; column < w; ++column)
            for (std::int64_t k = 0; k < kPatchDotsBlock; ++k)
                dots[k] += p[column] * q[column + k];
    }
}

// Eight floats in a vector, one register with AVX2. No SSE2 form: GCC lowers the same
// vectors to two SSE halves there, which gained about 10 % over the plain loops, within
// the benchmark's noise (pixel_kernels_bench).
using Lanes = float __attribute__((vector_size(32)));

// Adds value × the eight floats from q to the sum. The sum goes by reference: a vector
// passed or returned by value would take another calling convention at each level.
[[gnu::always_inline]] inline void addScaled(Lanes& sum, float value, const float* q) {
    Lanes lanes;
    std::memcpy(&lanes, q, sizeof lanes);
    sum += value * lanes;
}

// The patch's pixels are taken one at a time against kPatchDotsBlock neighbours, so no
// window needs a sum across lanes; three pixels at a time into separate sums keep nine
// additions in flight.
__attribute__((target("arch=x86-64-v3"))) void patchDotsAvx2(const float* patch, std::int64_t w, std::int64_t h,
                                                             const float* corner, std::int64_t stride, float* dots) {
    static_assert(kPatchDotsBlock == 24, "three vectors of eight");
    Lanes a0{}, a1{}, a2{}, b0{}, b1{}, b2{}, c0{}, c1{}, c2{};
    for (std::int64_t row = 0; row < h; ++row) {
        const float* p = patch + row * w;
        const float* q = corner + row * stride;
        std::int64_t column = 0;
        for (; column + 3 <= w; column += 3) {
            const float first = p[column], second = p[column + 1], third = p[column + 2];
            const float* at = q + column;
            addScaled(a0, first, at);
            addScaled(a1, first, at + 8);
            addScaled(a2, first, at + 16);
            addScaled(b0, second, at + 1);
            addScaled(b1, second, at + 9);
            addScaled(b2, second, at + 17);
            addScaled(c0, third, at + 2);
            addScaled(c1, third, at + 10);
            addScaled(c2, third, at + 18);
        }
        for (; column < w; ++column) {
            const float value = p[column];
            const float* at = q + column;
            addScaled(a0, value, at);
            addScaled(a1, value, at + 8);
            addScaled(a2, value, at + 16);
        }
    }
    const Lanes totals[3] = {a0 + b0 + c0, a1 + b1 + c1, a2 + b2 + c2};
    std::memcpy(dots, totals, sizeof totals);
}

}  // namespace

PatchDotsKernel patchDotsAt(PixelLevel level) { return level >= PixelLevel::avx2 ? patchDotsAvx2 : patchDotsPlain; }

}  // namespace mirovan
