#pragma once

#include <cstdint>

#include <emmintrin.h>

namespace mirovan {

// x·a / 255 for coverages (one byte a pixel), rounded as the raster engine rounds
// premultiplied pixels.
inline uint8_t coverageTimes(uint32_t x, uint32_t a) {
    const uint32_t t = x * a + 0x80;
    return uint8_t((t + (t >> 8)) >> 8);
}

// Coverage `top` laid over coverage `below`.
inline uint8_t coverageOver(uint8_t top, uint8_t below) { return uint8_t(top + coverageTimes(below, 255 - top)); }

namespace detail {

// coverageTimes in 16-bit lanes: x·a + 0x80 stays below 2¹⁶ for bytes.
inline __m128i coverageTimesLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

}  // namespace detail

// `out` = coverageTimes(`in`, `factor`) along a row of `count` pixels, sixteen at a time.
inline void scaleCoverageRow(const uint8_t* in, uint8_t* out, int count, uint8_t factor) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_set1_epi16(factor);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i low = detail::coverageTimesLanes(_mm_unpacklo_epi8(pixels, zero), a);
        const __m128i high = detail::coverageTimesLanes(_mm_unpackhi_epi8(pixels, zero), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    for (; x < count; ++x)
        out[x] = coverageTimes(in[x], factor);
}

// `out` = coverageOver(`top`, `below`) along a row of `count` pixels, sixteen at a time;
// `out` may be either input.
inline void coverageOverRow(const uint8_t* top, const uint8_t* below, uint8_t* out, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x));
        const auto half = [&](__m128i s16, __m128i b16) {
            return _mm_add_epi16(s16, detail::coverageTimesLanes(b16, _mm_sub_epi16(full, s16)));
        };
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    for (; x < count; ++x)
        out[x] = coverageOver(top[x], below[x]);
}

}  // namespace mirovan
