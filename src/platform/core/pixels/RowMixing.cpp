#include "platform/core/pixels/RowMixing.h"

#include <immintrin.h>

namespace mirovan {

namespace {

void mixRowsPlain(const uint32_t* from, const uint32_t* to, uint32_t* out, int count, uint32_t weight) {
    for (int i = 0; i < count; ++i)
        out[i] = mixPixels(from[i], to[i], weight);
}

// Four pixels at a time in 16-bit lanes: a × keep + b × weight never exceeds 255 × 256.
void mixRowsSse2(const uint32_t* from, const uint32_t* to, uint32_t* out, int count, uint32_t weight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepFactor = _mm_set1_epi16(short(256 - weight));
    const __m128i weightFactor = _mm_set1_epi16(short(weight));
    int i = 0;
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
    mixRowsPlain(from + i, to + i, out + i, count - i, weight);
}

// Sixteen-bit lanes of two rows mixed: a × keep + b × weight, shifted down.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i mixLanes(__m256i a, __m256i b, __m256i keep,
                                                                               __m256i weight) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, weight)), 8);
}

// Eight pixels at a time: the unpacking and packing stay within each 128-bit half, which
// keeps the pixels in order.
__attribute__((target("avx2"))) void mixRowsAvx2(const uint32_t* from, const uint32_t* to, uint32_t* out, int count,
                                                 uint32_t weight) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keepFactor = _mm256_set1_epi16(short(256 - weight));
    const __m256i weightFactor = _mm256_set1_epi16(short(weight));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        const __m256i low =
            mixLanes(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), keepFactor, weightFactor);
        const __m256i high =
            mixLanes(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), keepFactor, weightFactor);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    // Left set, the upper halves slow the SSE code that follows.
    _mm256_zeroupper();
    mixRowsSse2(from + i, to + i, out + i, count - i, weight);
}

}  // namespace

MixRowsKernel mixRowsAt(PixelLevel level) {
    switch (level) {
    case PixelLevel::plain: return mixRowsPlain;
    case PixelLevel::sse2: return mixRowsSse2;
    case PixelLevel::avx2: return mixRowsAvx2;
    }
    return mixRowsPlain;
}

}  // namespace mirovan
