#include "platform/core/pixels/CoverageRows.h"

#include <emmintrin.h>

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

// coverageTimes in 16-bit lanes: x·a + 0x80 stays below 2¹⁶ for bytes.
__m128i coverageTimesLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Sixteen pixels at a time.
void scaleCoverageRowSse2(const uint8_t* in, uint8_t* out, int count, uint8_t factor) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_set1_epi16(factor);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i low = coverageTimesLanes(_mm_unpacklo_epi8(pixels, zero), a);
        const __m128i high = coverageTimesLanes(_mm_unpackhi_epi8(pixels, zero), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    scaleCoverageRowPlain(in + x, out + x, count - x, factor);
}

// Sixteen pixels at a time.
void coverageOverRowSse2(const uint8_t* top, const uint8_t* below, uint8_t* out, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x));
        const auto half = [&](__m128i s16, __m128i b16) {
            return _mm_add_epi16(s16, coverageTimesLanes(b16, _mm_sub_epi16(full, s16)));
        };
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    coverageOverRowPlain(top + x, below + x, out + x, count - x);
}

}  // namespace

ScaleCoverageRowKernel scaleCoverageRowAt(PixelLevel level) {
    return level >= PixelLevel::sse2 ? scaleCoverageRowSse2 : scaleCoverageRowPlain;
}

CoverageOverRowKernel coverageOverRowAt(PixelLevel level) {
    return level >= PixelLevel::sse2 ? coverageOverRowSse2 : coverageOverRowPlain;
}

}  // namespace mirovan
