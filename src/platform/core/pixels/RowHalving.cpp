#include "platform/core/pixels/RowHalving.h"

#include <immintrin.h>

namespace mirovan {

namespace {

// Always inlined: a call left standing counts as doing nothing and is dropped.
// The compiler's own prefetch (read, keep in every cache level, as `_MM_HINT_T0`) rather
// than the intrinsic, whose hint an unoptimised build does not fold to a constant.
[[gnu::always_inline]] inline void fetchAhead(const NextRows& next, int x) {
    __builtin_prefetch(next.upper + 2 * x, 0, 3);
    __builtin_prefetch(next.lower + 2 * x, 0, 3);
}

void halveRowsFrom(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int width, int x) {
    for (; x < width; ++x)
        out[x] =
            averagePixels(averagePixels(upper[2 * x], lower[2 * x]), averagePixels(upper[2 * x + 1], lower[2 * x + 1]));
}

void halveRowsPlain(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int width, const NextRows&) {
    halveRowsFrom(upper, lower, out, width, 0);
}

// Eight source pixels of each row give four, from column `x`; returns the first column left.
int halveFours(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int width, const NextRows& next, int x) {
    for (; x + 4 <= width; x += 4) {
        fetchAhead(next, x);
        const auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128 left = _mm_castsi128_ps(_mm_avg_epu8(load(upper + 2 * x), load(lower + 2 * x)));
        const __m128 right = _mm_castsi128_ps(_mm_avg_epu8(load(upper + 2 * x + 4), load(lower + 2 * x + 4)));
        const __m128i even = _mm_castps_si128(_mm_shuffle_ps(left, right, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(left, right, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_avg_epu8(even, odd));
    }
    return x;
}

void halveRowsSse2(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int width, const NextRows& next) {
    halveRowsFrom(upper, lower, out, width, halveFours(upper, lower, out, width, next, 0));
}

}  // namespace

HalveRowsKernel halveRowsAt(PixelLevel level) {
    // No AVX2 form: halving a phone frame waits on memory, and eight pixels at a time
    // gained under 2 % over four (pixel_kernels_bench).
    return level >= PixelLevel::sse2 ? halveRowsSse2 : halveRowsPlain;
}

}  // namespace mirovan
