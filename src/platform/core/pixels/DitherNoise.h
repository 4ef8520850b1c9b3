#pragma once

#include <algorithm>
#include <cstdint>

#include <emmintrin.h>

namespace mirovan {

// Noise for code that dithers pixels as it reads them: pixel x of row y gets
// `raise[x % kDitherPeriod]` added and `lower[x % kDitherPeriod]` taken away, byte by
// byte and saturating, when it is opaque (each colour byte 0 or 1, alpha 0).
constexpr int kDitherPeriod = 256;
struct DitherNoise {
    const uint32_t* raise;
    const uint32_t* lower;
};

// One pixel dithered with the noise of its column.
inline uint32_t ditheredPixel(uint32_t pixel, uint32_t raise, uint32_t lower) {
    // Channels of a pixel that is not opaque may not exceed its alpha.
    if ((pixel >> 24) != 0xff)
        return pixel;
    uint32_t out = 0xff000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int value = int((pixel >> shift) & 0xff) + int((raise >> shift) & 1) - int((lower >> shift) & 1);
        out |= uint32_t(std::clamp(value, 0, 255)) << shift;
    }
    return out;
}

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
