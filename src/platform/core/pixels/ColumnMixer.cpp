/*
 * Stretches or shrinks a line of 32-bit pixels by mixing two neighbouring source pixels for each
 * output column. `bilinearTaps` works out positions and weights, and the `ColumnMixer` constructor
 * turns the weights into factors laid out for the vector lanes and counts the columns that may be
 * loaded as pairs. The kernels read all of this back through the mixer. Each vector loop passes
 * the first column it did not do to a narrower one, down to `mixColumnsFrom`, which also takes the
 * columns at the right edge.
 */
#include "platform/core/pixels/ColumnMixer.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

#include "platform/core/pixels/PixelKernels.h"
#include "platform/core/pixels/RowMixing.h"

namespace mirovan {

BilinearTaps bilinearTaps(int from, int count, int fullCount, int sourceCount) {
    BilinearTaps taps;
    taps.first.resize(std::size_t(count));
    taps.second.resize(std::size_t(count));
    taps.weight.resize(std::size_t(count));
    const double step = double(sourceCount) / fullCount;
    for (int i = 0; i < count; ++i) {
        // The centre of the output pixel in source pixels, held inside the line. Making 4 from 2,
        // column 0 lands at -0.25 and is held at 0, while column 1 lands at 0.25 and gets
        // neighbours 0 and 1 with weight 64.
        const double at = std::clamp((from + i + 0.5) * step - 0.5, 0.0, double(sourceCount - 1));
        const int lower = std::min(int(at), sourceCount - 1);
        taps.first[std::size_t(i)] = lower;
        taps.second[std::size_t(i)] = std::min(lower + 1, sourceCount - 1);
        // Rounding can give a full 256 when `at` lies just below the next pixel, so the weight
        // does not fit a byte.
        taps.weight[std::size_t(i)] = uint32_t(std::lround((at - lower) * 256));
    }
    return taps;
}

// The kernel is fetched here once, so a mixer keeps its level even if `usePixelLevel` is called
// later.
ColumnMixer::ColumnMixer(const BilinearTaps& taps, int lineWidth)
    : m_taps(taps), m_factors(taps.first.size()), m_kernel(pixelKernels().mixColumns) {
    for (std::size_t x = 0; x < m_factors.size(); ++x) {
        const auto w = int16_t(taps.weight[x]);
        const auto keep = int16_t(256 - w);
        m_factors[x] = {keep, keep, keep, keep, w, w, w, w};
    }
    // Stops at the first column whose pair would reach past the line. Making 4 from 2, `first` is
    // 0, 0, 0, 1, so three columns qualify and the last is left to the scalar loop.
    while (m_vectorCount < count() && taps.first[std::size_t(m_vectorCount)] + 1 < lineWidth)
        ++m_vectorCount;
}

namespace {

// Columns from `x` on, one at a time.
void mixColumnsFrom(const ColumnMixer& mixer, const uint32_t* line, uint32_t* out, int x) {
    const BilinearTaps& taps = mixer.taps();
    for (; x < mixer.count(); ++x) {
        const auto at = std::size_t(x);
        out[x] = mixPixels(line[taps.first[at]], line[taps.second[at]], taps.weight[at]);
    }
}

void mixColumnsPlain(const ColumnMixer& mixer, const uint32_t* line, uint32_t* out) {
    mixColumnsFrom(mixer, line, out, 0);
}

__m128i loadPair(const uint32_t* pair) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)); }

// Two columns at a time from column `x`; returns the first column left.
int mixColumnPairs(const ColumnMixer& mixer, const uint32_t* line, uint32_t* out, int x) {
    const __m128i zero = _mm_setzero_si128();
    const auto& first = mixer.taps().first;
    const auto factors = [&](int column) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixer.factors(column).data()));
    };
    for (; x + 2 <= mixer.vectorCount(); x += 2) {
        // Loads `first` and the pixel right after it; `second` is not consulted, which is why the
        // loop must stop at `vectorCount`.
        const __m128i pairs =
            _mm_unpacklo_epi64(loadPair(line + first[std::size_t(x)]), loadPair(line + first[std::size_t(x) + 1]));
        // Each column's two neighbours in 16-bit lanes, times (256 − w) and w, summed;
        // the same rounding as `mixPixels`.
        const __m128i left = _mm_mullo_epi16(_mm_unpacklo_epi8(pairs, zero), factors(x));
        const __m128i right = _mm_mullo_epi16(_mm_unpackhi_epi8(pairs, zero), factors(x + 1));
        // Left neighbours of both columns are added to right neighbours. A sum is at most 255 ·
        // 256 = 65280, which fits 16 bits only as unsigned, hence the logical shift below.
        // Channels 100 and 200 with w = 64 give 19200 + 12800 = 32000, and 125 after the shift.
        const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(_mm_srli_epi16(sums, 8), zero));
    }
    return x;
}

void mixColumnsSse2(const ColumnMixer& mixer, const uint32_t* line, uint32_t* out) {
    mixColumnsFrom(mixer, line, out, mixColumnPairs(mixer, line, out, 0));
}

// The factors of columns `x` and `x + 1`.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i factorPair(const ColumnMixer& mixer, int x) {
    // Reads two neighbouring 16-byte arrays of the vector in one load, so column `x + 1` must
    // exist.
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mixer.factors(x).data()));
}

// Four columns at a time, as the SSE2 loop does two.
__attribute__((target("avx2"))) void mixColumnsAvx2(const ColumnMixer& mixer, const uint32_t* line, uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const auto& first = mixer.taps().first;
    // Columns 0 and 2 go to the low half, 1 and 3 to the high one, so that each unpacking
    // below meets the factors of two neighbouring columns.
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 4 <= mixer.vectorCount(); x += 4) {
        const auto pairAt = [&](int column) { return loadPair(line + first[std::size_t(x + column)]); };
        const __m256i pairs =
            _mm256_set_m128i(_mm_unpacklo_epi64(pairAt(1), pairAt(3)), _mm_unpacklo_epi64(pairAt(0), pairAt(2)));
        const __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(pairs, zero), factorPair(mixer, x));
        const __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(pairs, zero), factorPair(mixer, x + 2));
        const __m256i sums = _mm256_add_epi16(_mm256_unpacklo_epi64(low, high), _mm256_unpackhi_epi64(low, high));
        const __m256i mixed = _mm256_packus_epi16(_mm256_srli_epi16(sums, 8), zero);
        // After packing, columns 0 and 2 sit in 32-bit positions 0 and 1, columns 1 and 3 in
        // positions 4 and 5, with zeros between; the permutation brings them together in order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(mixed, inOrder)));
    }
    // Left set, the upper halves slow the SSE code that follows.
    _mm256_zeroupper();
    // With a `vectorCount` of 7, four columns are done above, two as a pair and the seventh
    // singly.
    mixColumnsFrom(mixer, line, out, mixColumnPairs(mixer, line, out, x));
}

}  // namespace

MixColumnsKernel mixColumnsAt(PixelLevel level) {
    switch (level) {
    case PixelLevel::plain: return mixColumnsPlain;
    case PixelLevel::sse2: return mixColumnsSse2;
    case PixelLevel::avx2: return mixColumnsAvx2;
    }
    return mixColumnsPlain;
}

}  // namespace mirovan
