#include "platform/core/pixels/Rec709Rows.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

#include "platform/core/pixels/Rec709Coefficients.h"

namespace mirovan {

namespace {

constexpr const Rec709Coefficients& eightBit = kRec709Of8Bits;

// Columns from `x` to `end`, a 2 × 2 block at a time.
void convertFrom(const Rec709RowPair& rows, int x, int end) {
    for (; x < end; x += 2) {
        const int x2 = std::min(x + 1, rows.width - 1);
        uint32_t pixels[4];
        std::memcpy(&pixels[0], rows.row0 + 4 * x, 4);
        std::memcpy(&pixels[1], rows.row0 + 4 * x2, 4);
        std::memcpy(&pixels[2], rows.row1 + 4 * x, 4);
        std::memcpy(&pixels[3], rows.row1 + 4 * x2, 4);
        if (rows.noise) {
            const int columns[4] = {x, x2, x, x2};
            for (int i = 0; i < 4; ++i) {
                const DitherNoise& row = rows.noise[i / 2];
                const int at = columns[i] % kDitherPeriod;
                pixels[i] = ditheredPixel(pixels[i], row.raise[at], row.lower[at]);
            }
        }
        int64_t rgb[4][3];
        for (int i = 0; i < 4; ++i)
            rgb[i][0] = (pixels[i] >> 16) & 0xff, rgb[i][1] = (pixels[i] >> 8) & 0xff, rgb[i][2] = pixels[i] & 0xff;
        storeRec709Block(rows, x, x2, rec709Block<uint8_t>(eightBit, rgb));
    }
}

void rec709RowsPlain(const Rec709RowPair& rows, int left, int end) { convertFrom(rows, left, end); }

// Luma of four BGRA pixels (as 32-bit sums before the shift) from two registers of two
// pixels each, widened to 16 bits.
inline __m128i lumaSums(__m128i twoPixels, __m128i nextTwo, __m128i factors) {
    const auto pairSums = [&](__m128i pixels) {
        const __m128i products = _mm_madd_epi16(pixels, factors);  // (B·yb + G·yg, R·yr) per pixel
        return _mm_shuffle_epi32(_mm_add_epi32(products, _mm_srli_epi64(products, 32)), _MM_SHUFFLE(3, 1, 2, 0));
    };
    return _mm_unpacklo_epi64(pairSums(twoPixels), pairSums(nextTwo));
}

// Eight pixels of two rows at a time from column `x`: four 2 × 2 blocks. Returns the
// first column it left.
int convertEights(const Rec709RowPair& rows, int x, int end) {
    const __m128i zero = _mm_setzero_si128();
    const auto factors = [](int64_t b, int64_t g, int64_t r) {
        return _mm_setr_epi16(short(b), short(g), short(r), 0, short(b), short(g), short(r), 0);
    };
    const __m128i yFactors = factors(eightBit.yb, eightBit.yg, eightBit.yr);
    const __m128i uFactors = factors(eightBit.ub, eightBit.ug, eightBit.ur);
    const __m128i vFactors = factors(eightBit.vb, eightBit.vg, eightBit.vr);
    const __m128i yOffset = _mm_set1_epi32(int(eightBit.yOffset));
    const __m128i cOffset = _mm_set1_epi32(int(eightBit.cOffset));
    const auto lumaBytes = [&](__m128i first, __m128i second) {
        const __m128i low = _mm_srai_epi32(
            _mm_add_epi32(lumaSums(_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero), yFactors), yOffset),
            eightBit.shift);
        const __m128i high = _mm_srai_epi32(
            _mm_add_epi32(lumaSums(_mm_unpacklo_epi8(second, zero), _mm_unpackhi_epi8(second, zero), yFactors),
                          yOffset),
            eightBit.shift);
        const __m128i words = _mm_packs_epi32(low, high);
        return _mm_packus_epi16(words, words);
    };
    for (; x + 8 <= end; x += 8) {
        __m128i top[2], bottom[2];
        for (int half = 0; half < 2; ++half) {
            top[half] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.row0 + 4 * x + 16 * half));
            bottom[half] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.row1 + 4 * x + 16 * half));
            if (rows.noise) {
                // Eight columns never straddle the end of the noise's period.
                const int at = x % kDitherPeriod + 4 * half;
                top[half] = ditheredPixels(top[half], rows.noise[0], at);
                bottom[half] = ditheredPixels(bottom[half], rows.noise[1], at);
            }
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.luma0 + x), lumaBytes(top[0], top[1]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.luma1 + x), lumaBytes(bottom[0], bottom[1]));
        // Each block's sums of B, G, R over its four pixels (at most 1020). The high half is
        // folded onto the low one by unpacking: a byte shift needs its count folded to an
        // immediate, which an unoptimised build does not do.
        __m128i blocks[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i left =
                _mm_add_epi16(_mm_unpacklo_epi8(top[half], zero), _mm_unpacklo_epi8(bottom[half], zero));
            const __m128i right =
                _mm_add_epi16(_mm_unpackhi_epi8(top[half], zero), _mm_unpackhi_epi8(bottom[half], zero));
            blocks[half] = _mm_unpacklo_epi64(_mm_add_epi16(left, _mm_unpackhi_epi64(left, left)),
                                              _mm_add_epi16(right, _mm_unpackhi_epi64(right, right)));
        }
        const auto chroma = [&](__m128i factors) {
            const __m128i sums =
                _mm_srai_epi32(_mm_add_epi32(lumaSums(blocks[0], blocks[1], factors), cOffset), eightBit.shift);
            const __m128i words = _mm_packs_epi32(sums, sums);
            return _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        };
        const int u = chroma(uFactors), v = chroma(vFactors);
        std::memcpy(rows.cb + x / 2, &u, 4);
        std::memcpy(rows.cr + x / 2, &v, 4);
    }
    return x;
}

void rec709RowsSse2(const Rec709RowPair& rows, int left, int end) {
    convertFrom(rows, convertEights(rows, left, end), end);
}

// The AVX2 loop works within each 128-bit lane, as the SSE2 one does, and sums the same
// integer products in another order, so either path gives the same samples.
#define MIROVAN_AVX2 __attribute__((target("avx2")))

MIROVAN_AVX2 inline __m256i avx2Factors(int64_t b, int64_t g, int64_t r) {
    return _mm256_setr_epi16(short(b), short(g), short(r), 0, short(b), short(g), short(r), 0, short(b), short(g),
                             short(r), 0, short(b), short(g), short(r), 0);
}

// Within each lane, the weighted sums of four widened pixels in order: the first two
// from `low`, the next two from `high`. A pixel's products come as (B·b + G·g, R·r).
MIROVAN_AVX2 inline __m256i avx2Sums(__m256i low, __m256i high, __m256i factors) {
    return _mm256_hadd_epi32(_mm256_madd_epi16(low, factors), _mm256_madd_epi16(high, factors));
}

MIROVAN_AVX2 inline __m256i avx2Scaled(__m256i sums, __m256i offset) {
    return _mm256_srai_epi32(_mm256_add_epi32(sums, offset), eightBit.shift);
}

// The weighted sums of each 2 × 2 block from its columns' sums of two pixels (`low`,
// `high`: [half]), as blocks 0, 1, 4, 5 and 2, 3, 6, 7: first of each column, then of
// each pair of columns.
MIROVAN_AVX2 inline __m256i avx2BlockSums(const __m256i (&low)[2], const __m256i (&high)[2], __m256i factors,
                                          __m256i offset) {
    return avx2Scaled(_mm256_hadd_epi32(avx2Sums(low[0], high[0], factors), avx2Sums(low[1], high[1], factors)),
                      offset);
}

// Sixteen pixels of two rows at a time from column `x`: eight 2 × 2 blocks. Returns the
// first column it left.
MIROVAN_AVX2 int convertSixteens(const Rec709RowPair& rows, int x, int end) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    const __m256i yFactors = avx2Factors(eightBit.yb, eightBit.yg, eightBit.yr);
    const __m256i uFactors = avx2Factors(eightBit.ub, eightBit.ug, eightBit.ur);
    const __m256i vFactors = avx2Factors(eightBit.vb, eightBit.vg, eightBit.vr);
    const __m256i yOffset = _mm256_set1_epi32(int(eightBit.yOffset));
    const __m256i cOffset = _mm256_set1_epi32(int(eightBit.cOffset));
    // Packing works within lanes: 32-bit pieces 0, 4, 1, 5, 2, 6, 3, 7 put them back in order.
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (; x + 16 <= end; x += 16) {
        // [row][half]: pixels 0-7 and 8-15 of each row.
        __m256i pixels[2][2];
        for (int row = 0; row < 2; ++row)
            for (int half = 0; half < 2; ++half)
                pixels[row][half] = _mm256_loadu_si256(
                    reinterpret_cast<const __m256i*>((row == 0 ? rows.row0 : rows.row1) + 4 * x + 32 * half));
        if (rows.noise) {
            // Sixteen columns never straddle the end of the noise's period. Where all the
            // pixels are opaque, as nearly all are, every one takes its noise.
            const int at = x % kDitherPeriod;
            const __m256i alphas = _mm256_and_si256(_mm256_and_si256(pixels[0][0], pixels[0][1]),
                                                    _mm256_and_si256(pixels[1][0], pixels[1][1]));
            const bool opaque = _mm256_testc_si256(alphas, alpha);
            for (int row = 0; row < 2; ++row)
                for (int half = 0; half < 2; ++half) {
                    const DitherNoise& noise = rows.noise[row];
                    __m256i raise = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noise.raise + at + 8 * half));
                    __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noise.lower + at + 8 * half));
                    if (!opaque) {
                        const __m256i mask = _mm256_cmpeq_epi32(_mm256_and_si256(pixels[row][half], alpha), alpha);
                        raise = _mm256_and_si256(mask, raise);
                        lower = _mm256_and_si256(mask, lower);
                    }
                    pixels[row][half] = _mm256_subs_epu8(_mm256_adds_epu8(pixels[row][half], raise), lower);
                }
        }
        // Each lane holds four pixels: widened, two to a register.
        __m256i low[2][2], high[2][2];
        for (int row = 0; row < 2; ++row)
            for (int half = 0; half < 2; ++half) {
                low[row][half] = _mm256_unpacklo_epi8(pixels[row][half], zero);
                high[row][half] = _mm256_unpackhi_epi8(pixels[row][half], zero);
            }
        // Lumas: each half's in lane order, packed top row beside bottom row.
        __m256i lumaWords[2];
        for (int row = 0; row < 2; ++row)
            lumaWords[row] = _mm256_packs_epi32(avx2Scaled(avx2Sums(low[row][0], high[row][0], yFactors), yOffset),
                                                avx2Scaled(avx2Sums(low[row][1], high[row][1], yFactors), yOffset));
        const __m256i lumas = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lumaWords[0], lumaWords[1]), inOrder);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows.luma0 + x), _mm256_castsi256_si128(lumas));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows.luma1 + x), _mm256_extracti128_si256(lumas, 1));
        // Chroma: each column's two pixels summed once, for both Cb and Cr.
        __m256i columnsLow[2], columnsHigh[2];
        for (int half = 0; half < 2; ++half) {
            columnsLow[half] = _mm256_add_epi16(low[0][half], low[1][half]);
            columnsHigh[half] = _mm256_add_epi16(high[0][half], high[1][half]);
        }
        const __m256i chromaWords =
            _mm256_permutevar8x32_epi32(_mm256_packs_epi32(avx2BlockSums(columnsLow, columnsHigh, uFactors, cOffset),
                                                           avx2BlockSums(columnsLow, columnsHigh, vFactors, cOffset)),
                                        inOrder);
        const __m256i chroma = _mm256_packus_epi16(chromaWords, chromaWords);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.cb + x / 2), _mm256_castsi256_si128(chroma));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.cr + x / 2), _mm256_extracti128_si256(chroma, 1));
    }
    return x;
}

#undef MIROVAN_AVX2

void rec709RowsAvx2(const Rec709RowPair& rows, int left, int end) {
    convertFrom(rows, convertEights(rows, convertSixteens(rows, left, end), end), end);
}

}  // namespace

Rec709RowsKernel rec709RowsAt(PixelLevel level) {
    switch (level) {
    case PixelLevel::plain: return rec709RowsPlain;
    case PixelLevel::sse2: return rec709RowsSse2;
    case PixelLevel::avx2: return rec709RowsAvx2;
    }
    return rec709RowsPlain;
}

}  // namespace mirovan
