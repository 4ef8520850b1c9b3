/*
 * Adds noise to rows of 32-bit pixels in two ways: dithering copies from source to target and
 * changes opaque pixels only, while grain works in place on all four bytes, alpha included. The
 * SSE2 loops take four pixels a step and leave up to three to the scalar loops, which carry on at
 * the same `x` and so at the same noise column. The AVX2 level runs the SSE2 forms.
 */
#include "platform/core/pixels/NoiseRows.h"

#include <algorithm>

#include <emmintrin.h>

namespace mirovan {

namespace {

void ditherFrom(const uint32_t* source, uint32_t* target, int width, const DitherNoise& noise, int x) {
    for (; x < width; ++x)
        target[x] = ditheredPixel(source[x], noise.raise[x % kDitherPeriod], noise.lower[x % kDitherPeriod]);
}

void ditherRowPlain(const uint32_t* source, uint32_t* target, int width, const DitherNoise& noise) {
    ditherFrom(source, target, width, noise, 0);
}

// Four pixels at a time with saturating byte arithmetic.
void ditherRowSse2(const uint32_t* source, uint32_t* target, int width, const DitherNoise& noise) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        // `x` and the period of 256 are both multiples of four, so a load starts at column 252 at
        // the latest and stays inside the period.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), ditheredPixels(pixels, noise, x % kDitherPeriod));
    }
    ditherFrom(source, target, width, noise, x);
}

// Each byte of `pixel` plus that of `raise`, less that of `lower`, saturating at each step.
uint32_t grainedPixel(uint32_t pixel, uint32_t raise, uint32_t lower) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The limit at 255 comes before the subtraction, as in the SSE2 form: 250 with 10 up and 3
        // down gives 252, not the 255 that adding 7 at once would.
        const int raised = std::min(255, int((pixel >> shift) & 0xff) + int((raise >> shift) & 0xff));
        out |= uint32_t(std::max(0, raised - int((lower >> shift) & 0xff))) << shift;
    }
    return out;
}

void grainFrom(uint32_t* row, int width, const uint32_t* raise, const uint32_t* lower, int shift, int period, int x) {
    for (; x < width; ++x) {
        // The mask is a modulo only because the period is a power of two: with period 64 and shift
        // 4, pixel 62 uses column 66 & 63 = 2.
        const int at = (x + shift) & (period - 1);
        row[x] = grainedPixel(row[x], raise[at], lower[at]);
    }
}

void grainRowPlain(uint32_t* row, int width, const uint32_t* raise, const uint32_t* lower, int shift, int period) {
    grainFrom(row, width, raise, lower, shift, period, 0);
}

// Four pixels at a time: with the shift a multiple of four, four pixels never wrap.
void grainRowSse2(uint32_t* row, int width, const uint32_t* raise, const uint32_t* lower, int shift, int period) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        // The period must also be at least four, or the loads below would run past its end.
        const int at = (x + shift) & (period - 1);
        auto* pixels = reinterpret_cast<__m128i*>(row + x);
        const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raise + at));
        const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at));
        _mm_storeu_si128(pixels, _mm_subs_epu8(_mm_adds_epu8(_mm_loadu_si128(pixels), up), down));
    }
    grainFrom(row, width, raise, lower, shift, period, x);
}

}  // namespace

DitherRowKernel ditherRowAt(PixelLevel level) { return level >= PixelLevel::sse2 ? ditherRowSse2 : ditherRowPlain; }

GrainRowKernel grainRowAt(PixelLevel level) { return level >= PixelLevel::sse2 ? grainRowSse2 : grainRowPlain; }

}  // namespace mirovan
