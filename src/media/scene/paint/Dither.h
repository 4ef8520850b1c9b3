#pragma once

#include <cstdint>

#include <emmintrin.h>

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

// Four pixels dithered with the noise from column `at`, which must not lie within the
// last three of the period; pixels that are not opaque are left alone.
inline __m128i ditheredPixels(__m128i pixels, const DitherNoise& noise, int at) {
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(pixels, alpha), alpha);
    const __m128i raise = _mm_and_si128(opaque, _mm_loadu_si128(reinterpret_cast<const __m128i*>(noise.raise + at)));
    const __m128i lower = _mm_and_si128(opaque, _mm_loadu_si128(reinterpret_cast<const __m128i*>(noise.lower + at)));
    return _mm_subs_epu8(_mm_adds_epu8(pixels, raise), lower);
}

}  // namespace mirovan
