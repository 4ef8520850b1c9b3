#pragma once

#include <cstdint>

#include <emmintrin.h>

namespace mirovan {

// `from` moved towards `to` by `weight` of 256, all four 8-bit channels at once (two per
// multiplication); the result is rounded down.
inline uint32_t mixPixels(uint32_t from, uint32_t to, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue = (((from & 0xff00ffu) * keep + (to & 0xff00ffu) * weight) >> 8) & 0xff00ffu;
    const uint32_t alphaGreen = (((from >> 8) & 0xff00ffu) * keep + ((to >> 8) & 0xff00ffu) * weight) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

// `out` = `from` moved towards `to` by `weight` of 256, pixel by pixel, as `mixPixels`.
inline void mixRows(const uint32_t* from, const uint32_t* to, uint32_t* out, int count, uint32_t weight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepFactor = _mm_set1_epi16(short(256 - weight));
    const __m128i weightFactor = _mm_set1_epi16(short(weight));
    int i = 0;
    // Four pixels at a time in 16-bit lanes: a × keep + b × weight never exceeds 255 × 256.
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const auto half = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, keepFactor), _mm_mullo_epi16(y, weightFactor)), 8);
        };
        const __m128i low = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i)
        out[i] = mixPixels(from[i], to[i], weight);
}

}  // namespace mirovan
