#include "platform/core/pixels/Rec709TenBitRows.h"

#include <algorithm>
#include <limits>

#include <immintrin.h>

#include "platform/core/pixels/Rec709Coefficients.h"

namespace mirovan {

namespace {

constexpr const Rec709Coefficients& tenBit = kRec709Of10Bits;
constexpr int kRed = 0, kGreen = 1, kBlue = 2, kChannels = 4;

// Columns from `x` to `end`, a 2 × 2 block at a time.
void convertFrom(const Rec709TenBitRowPair& rows, int x, int end) {
    for (; x < end; x += 2) {
        const int x2 = std::min(x + 1, rows.width - 1);
        const uint16_t* p[4] = {rows.row0 + x * kChannels, rows.row0 + x2 * kChannels, rows.row1 + x * kChannels,
                                rows.row1 + x2 * kChannels};
        int64_t rgb[4][3];
        for (int i = 0; i < 4; ++i)
            rgb[i][0] = p[i][kRed], rgb[i][1] = p[i][kGreen], rgb[i][2] = p[i][kBlue];
        storeRec709Block(rows, x, x2, rec709Block<uint16_t>(tenBit, rgb));
    }
}

void rec709TenBitRowsPlain(const Rec709TenBitRowPair& rows, int left, int end) { convertFrom(rows, left, end); }

// The vector path works in 32-bit lanes, which hold every sum the plain path makes in 64
// bits: the largest a luma or a chroma sample reaches before its shift, with the sums of
// a block's four pixels for chroma.
constexpr int64_t kLargestValue = 65535;
constexpr int64_t absolute(int64_t value) { return value < 0 ? -value : value; }
static_assert((tenBit.yr + tenBit.yg + tenBit.yb) * kLargestValue + tenBit.yOffset <=
              std::numeric_limits<int32_t>::max());
static_assert((absolute(tenBit.ur) + absolute(tenBit.ug) + absolute(tenBit.ub)) * 4 * kLargestValue + tenBit.cOffset <=
              std::numeric_limits<int32_t>::max());
static_assert((absolute(tenBit.vr) + absolute(tenBit.vg) + absolute(tenBit.vb)) * 4 * kLargestValue + tenBit.cOffset <=
              std::numeric_limits<int32_t>::max());

#define MIROVAN_AVX2 __attribute__((target("avx2")))

// Two pixels (R, G, B, A words) widened to eight 32-bit lanes, one pixel per half.
MIROVAN_AVX2 inline __m256i widened(const uint16_t* pixels) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)));
}

// The sums of R·r + G·g + B·b of four registers of two pixels each (`a` holding pixels 0
// and 1, `b` 2 and 3, and so on), as lanes 0, 2, 4, 6 | 1, 3, 5, 7.
MIROVAN_AVX2 inline __m256i weightedSums(const __m256i pixels[4], __m256i factors) {
    const __m256i first =
        _mm256_hadd_epi32(_mm256_mullo_epi32(pixels[0], factors), _mm256_mullo_epi32(pixels[1], factors));
    const __m256i second =
        _mm256_hadd_epi32(_mm256_mullo_epi32(pixels[2], factors), _mm256_mullo_epi32(pixels[3], factors));
    return _mm256_hadd_epi32(first, second);
}

// Sums with their offset, shifted and clamped to the samples' range.
MIROVAN_AVX2 inline __m256i samples(__m256i sums, __m256i offset) {
    const __m256i shifted = _mm256_srai_epi32(_mm256_add_epi32(sums, offset), tenBit.shift);
    return _mm256_min_epi32(_mm256_max_epi32(shifted, _mm256_setzero_si256()), _mm256_set1_epi32(tenBit.maximum));
}

// The eight lumas of a row's eight pixels, in order.
MIROVAN_AVX2 inline void storeLumas(const __m256i pixels[4], __m256i factors, __m256i offset, uint16_t* out) {
    const __m256i lumas = samples(weightedSums(pixels, factors), offset);  // 0, 2, 4, 6 | 1, 3, 5, 7
    const __m128i even = _mm256_castsi256_si128(lumas), odd = _mm256_extracti128_si256(lumas, 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi32(_mm_unpacklo_epi32(even, odd), _mm_unpackhi_epi32(even, odd)));
}

// Eight columns of two rows at a time from column `x`: four 2 × 2 blocks. Returns the
// first column it left.
MIROVAN_AVX2 int convertEights(const Rec709TenBitRowPair& rows, int x, int end) {
    const __m256i yFactors = _mm256_setr_epi32(int(tenBit.yr), int(tenBit.yg), int(tenBit.yb), 0, int(tenBit.yr),
                                               int(tenBit.yg), int(tenBit.yb), 0);
    // A block's sums stand in both halves: Cb's factors take the lower, Cr's the upper.
    const __m256i chromaFactors = _mm256_setr_epi32(int(tenBit.ur), int(tenBit.ug), int(tenBit.ub), 0, int(tenBit.vr),
                                                    int(tenBit.vg), int(tenBit.vb), 0);
    const __m256i yOffset = _mm256_set1_epi32(int(tenBit.yOffset));
    const __m256i cOffset = _mm256_set1_epi32(int(tenBit.cOffset));
    for (; x + 8 <= end; x += 8) {
        __m256i top[4], bottom[4], blocks[4];
        for (int i = 0; i < 4; ++i) {
            top[i] = widened(rows.row0 + (x + 2 * i) * kChannels);
            bottom[i] = widened(rows.row1 + (x + 2 * i) * kChannels);
            const __m256i columns = _mm256_add_epi32(top[i], bottom[i]);
            blocks[i] = _mm256_add_epi32(columns, _mm256_permute2x128_si256(columns, columns, 1));
        }
        storeLumas(top, yFactors, yOffset, rows.luma0 + x);
        storeLumas(bottom, yFactors, yOffset, rows.luma1 + x);
        // Cb of the four blocks in the lower half, their Cr in the upper.
        const __m256i chroma =
            _mm256_packus_epi32(samples(weightedSums(blocks, chromaFactors), cOffset), _mm256_setzero_si256());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.cb + x / 2), _mm256_castsi256_si128(chroma));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.cr + x / 2), _mm256_extracti128_si256(chroma, 1));
    }
    return x;
}

#undef MIROVAN_AVX2

void rec709TenBitRowsAvx2(const Rec709TenBitRowPair& rows, int left, int end) {
    convertFrom(rows, convertEights(rows, left, end), end);
}

}  // namespace

Rec709TenBitRowsKernel rec709TenBitRowsAt(PixelLevel level) {
    return level >= PixelLevel::avx2 ? rec709TenBitRowsAvx2 : rec709TenBitRowsPlain;
}

}  // namespace mirovan
