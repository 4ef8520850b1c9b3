#include "platform/core/pixels/GrayValues.h"

#include <emmintrin.h>

namespace mirovan {

namespace {

void grayValuesFrom(const uint8_t* levels, float* values, std::size_t count, std::size_t done) {
    for (; done < count; ++done)
        values[done] = float(levels[done]) / 255.0f;
}

void grayValuesPlain(const uint8_t* levels, float* values, std::size_t count) {
    grayValuesFrom(levels, values, count, 0);
}

// Sixteen levels at a time; a division rounds as the scalar one does.
void grayValuesSse2(const uint8_t* levels, float* values, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128 white = _mm_set1_ps(255.0f);
    std::size_t done = 0;
    for (; done + 16 <= count; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + done));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
        const __m128i words[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                  _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        for (int i = 0; i < 4; ++i)
            _mm_storeu_ps(values + done + 4 * i, _mm_div_ps(_mm_cvtepi32_ps(words[i]), white));
    }
    grayValuesFrom(levels, values, count, done);
}

}  // namespace

GrayValuesKernel grayValuesAt(PixelLevel level) { return level >= PixelLevel::sse2 ? grayValuesSse2 : grayValuesPlain; }

}  // namespace mirovan
