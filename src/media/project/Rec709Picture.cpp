#include "media/project/Rec709Picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include <emmintrin.h>
#include <immintrin.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "media/scene/paint/Dither.h"
#include "platform/core/ProcessorFeatures.h"

namespace mirovan {

namespace {

// Y' = 0.2126 R + 0.7152 G + 0.0722 B; Cb = (B - Y') / 1.8556; Cr = (R - Y') / 1.5748.
constexpr double kR = 0.2126, kG = 0.7152, kB = 0.0722;

constexpr int64_t rounded(double value) {
    return value < 0 ? -static_cast<int64_t>(-value + 0.5) : static_cast<int64_t>(value + 0.5);
}

// Fixed-point coefficients (`shift` fraction bits) for one bit depth: source values up
// to `sourceMax`, luma 16..235 (or 64..940) and chroma 16..240 (or 64..960) in `bits`.
struct Coefficients {
    int64_t yr, yg, yb, ur, ug, ub, vr, vg, vb;
    int64_t yOffset, cOffset;
    int maximum;
    int shift;

    constexpr Coefficients(double sourceMax, int bits, int shift) : shift(shift) {
        const double scale = double(1 << (bits - 8));
        const double luma = 219 * scale / sourceMax * double(int64_t(1) << shift);
        const double chroma = 224 * scale / sourceMax * double(int64_t(1) << shift);
        yr = rounded(kR * luma);
        yg = rounded(kG * luma);
        yb = rounded(kB * luma);
        // Chroma coefficients apply to the sum of four pixels.
        const double cbScale = chroma / 1.8556 / 4, crScale = chroma / 1.5748 / 4;
        ur = rounded(-kR * cbScale);
        ug = rounded(-kG * cbScale);
        ub = rounded((1 - kB) * cbScale);
        vr = rounded((1 - kR) * crScale);
        vg = rounded(-kG * crScale);
        vb = rounded(-kB * crScale);
        yOffset = (static_cast<int64_t>(16 * scale) << shift) + (int64_t(1) << (shift - 1));
        cOffset = (static_cast<int64_t>(128 * scale) << shift) + (int64_t(1) << (shift - 1));
        maximum = (1 << bits) - 1;
    }
};

// 8 bits: 15 fraction bits keep every coefficient within 16 bits for the vector path.
constexpr Coefficients k8Bit(255, 8, 15);
constexpr Coefficients k10Bit(65535, 10, 20);

// Pixel readers: red, green and blue of pixel x in a row.
struct Bgra8 {
    using Sample = uint8_t;
    using Out = uint8_t;
    static constexpr int step = 4, red = 2, green = 1, blue = 0;
};
struct Rgba16 {
    using Sample = uint16_t;
    using Out = uint16_t;
    static constexpr int step = 4, red = 0, green = 1, blue = 2;
};

// Luma of four BGRA pixels (as 32-bit sums before the shift) from two registers of two
// pixels each, widened to 16 bits.
inline __m128i lumaSums(__m128i twoPixels, __m128i nextTwo, __m128i factors) {
    const auto pairSums = [&](__m128i pixels) {
        const __m128i products = _mm_madd_epi16(pixels, factors);  // (B·yb + G·yg, R·yr) per pixel
        return _mm_shuffle_epi32(_mm_add_epi32(products, _mm_srli_epi64(products, 32)), _MM_SHUFFLE(3, 1, 2, 0));
    };
    return _mm_unpacklo_epi64(pairSums(twoPixels), pairSums(nextTwo));
}

// The AVX2 helpers below work within each 128-bit lane as the SSE2 ones do, so either
// path gives the same samples.
#define MIROVAN_AVX2 __attribute__((target("avx2")))

MIROVAN_AVX2 inline __m256i avx2Factors(int64_t b, int64_t g, int64_t r) {
    return _mm256_setr_epi16(short(b), short(g), short(r), 0, short(b), short(g), short(r), 0, short(b), short(g),
                             short(r), 0, short(b), short(g), short(r), 0);
}

// Within each lane: the sums of four pixels (or blocks), two from each register.
MIROVAN_AVX2 inline __m256i avx2PairSums(__m256i pixels, __m256i factors) {
    const __m256i products = _mm256_madd_epi16(pixels, factors);
    return _mm256_shuffle_epi32(_mm256_add_epi32(products, _mm256_srli_epi64(products, 32)), _MM_SHUFFLE(3, 1, 2, 0));
}

MIROVAN_AVX2 inline __m256i avx2Sums(__m256i twoPixels, __m256i nextTwo, __m256i factors) {
    return _mm256_unpacklo_epi64(avx2PairSums(twoPixels, factors), avx2PairSums(nextTwo, factors));
}

// Eight 32-bit values, offset and shifted, to eight saturated bytes.
MIROVAN_AVX2 inline __m128i avx2Bytes(__m256i sums, __m256i offset, int shift) {
    const __m256i values = _mm256_srai_epi32(_mm256_add_epi32(sums, offset), shift);
    const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1));
    return _mm_packus_epi16(words, words);
}

// Eight lumas of a row from eight pixels.
MIROVAN_AVX2 inline __m128i avx2Lumas(__m256i pixels, __m256i factors, __m256i offset, int shift) {
    const __m256i zero = _mm256_setzero_si256();
    return avx2Bytes(avx2Sums(_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero), factors), offset,
                     shift);
}

// Eight pixels with their noise (see ditherNoise), from column `at` of the noise rows.
MIROVAN_AVX2 inline __m256i avx2Dithered(__m256i pixels, const DitherNoise& noise, int at) {
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(pixels, alpha), alpha);
    const __m256i raise =
        _mm256_and_si256(opaque, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noise.raise + at)));
    const __m256i lower =
        _mm256_and_si256(opaque, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noise.lower + at)));
    return _mm256_subs_epu8(_mm256_adds_epu8(pixels, raise), lower);
}

// Sixteen pixels of two rows at a time from column `x` (a multiple of 16): eight 2 × 2
// blocks, dithered on the way with `noise` (one per row) when given. Returns the first
// column it left to the caller.
MIROVAN_AVX2 int convertBgraBlocksAvx2(const uint8_t* row0, const uint8_t* row1, uint8_t* luma0, uint8_t* luma1,
                                       uint8_t* cb, uint8_t* cr, int x, int width, const Coefficients& c,
                                       const DitherNoise* noise) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i yFactors = avx2Factors(c.yb, c.yg, c.yr);
    const __m256i uFactors = avx2Factors(c.ub, c.ug, c.ur);
    const __m256i vFactors = avx2Factors(c.vb, c.vg, c.vr);
    const __m256i yOffset = _mm256_set1_epi32(int(c.yOffset));
    const __m256i cOffset = _mm256_set1_epi32(int(c.cOffset));
    // The block sums come out as blocks 0, 1, 4, 5, 2, 3, 6, 7.
    const __m256i blockOrder = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    for (; x + 16 <= width; x += 16) {
        __m256i top[2], bottom[2];
        for (int half = 0; half < 2; ++half) {
            top[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + 4 * x + 32 * half));
            bottom[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row1 + 4 * x + 32 * half));
            if (noise) {
                // Sixteen columns never straddle the end of the noise's period.
                const int at = x % kDitherPeriod + 8 * half;
                top[half] = avx2Dithered(top[half], noise[0], at);
                bottom[half] = avx2Dithered(bottom[half], noise[1], at);
            }
        }
        // Lane 0 holds pixels 0-3 and lane 1 pixels 4-7 of each register, so the lumas
        // come out in order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(luma0 + x),
                         _mm_unpacklo_epi64(avx2Lumas(top[0], yFactors, yOffset, c.shift),
                                            avx2Lumas(top[1], yFactors, yOffset, c.shift)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(luma1 + x),
                         _mm_unpacklo_epi64(avx2Lumas(bottom[0], yFactors, yOffset, c.shift),
                                            avx2Lumas(bottom[1], yFactors, yOffset, c.shift)));
        // Each block's sums of B, G, R over its four pixels (at most 1020). The high half is
        // folded onto the low one by unpacking: a byte shift needs its count folded to an
        // immediate, which an unoptimised build does not do.
        __m256i blocks[2];
        for (int half = 0; half < 2; ++half) {
            const __m256i left =
                _mm256_add_epi16(_mm256_unpacklo_epi8(top[half], zero), _mm256_unpacklo_epi8(bottom[half], zero));
            const __m256i right =
                _mm256_add_epi16(_mm256_unpackhi_epi8(top[half], zero), _mm256_unpackhi_epi8(bottom[half], zero));
            blocks[half] = _mm256_unpacklo_epi64(_mm256_add_epi16(left, _mm256_unpackhi_epi64(left, left)),
                                                 _mm256_add_epi16(right, _mm256_unpackhi_epi64(right, right)));
        }
        const __m256i uSums = _mm256_permutevar8x32_epi32(avx2Sums(blocks[0], blocks[1], uFactors), blockOrder);
        const __m256i vSums = _mm256_permutevar8x32_epi32(avx2Sums(blocks[0], blocks[1], vFactors), blockOrder);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cb + x / 2), avx2Bytes(uSums, cOffset, c.shift));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cr + x / 2), avx2Bytes(vSums, cOffset, c.shift));
    }
    return x;
}

// Eight pixels of two rows at a time from column `x`: four 2 × 2 blocks, dithered on the
// way with `noise` (one per row) when given. Returns the first column it left to the
// caller.
int convertBgraBlocks(const uint8_t* row0, const uint8_t* row1, uint8_t* luma0, uint8_t* luma1, uint8_t* cb,
                      uint8_t* cr, int x, int width, const Coefficients& c, const DitherNoise* noise) {
    const __m128i zero = _mm_setzero_si128();
    const auto factors = [](int64_t b, int64_t g, int64_t r) {
        return _mm_setr_epi16(short(b), short(g), short(r), 0, short(b), short(g), short(r), 0);
    };
    const __m128i yFactors = factors(c.yb, c.yg, c.yr);
    const __m128i uFactors = factors(c.ub, c.ug, c.ur);
    const __m128i vFactors = factors(c.vb, c.vg, c.vr);
    const __m128i yOffset = _mm_set1_epi32(int(c.yOffset));
    const __m128i cOffset = _mm_set1_epi32(int(c.cOffset));
    const auto lumaBytes = [&](__m128i first, __m128i second) {
        const __m128i low = _mm_srai_epi32(
            _mm_add_epi32(lumaSums(_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero), yFactors), yOffset),
            c.shift);
        const __m128i high = _mm_srai_epi32(
            _mm_add_epi32(lumaSums(_mm_unpacklo_epi8(second, zero), _mm_unpackhi_epi8(second, zero), yFactors),
                          yOffset),
            c.shift);
        const __m128i words = _mm_packs_epi32(low, high);
        return _mm_packus_epi16(words, words);
    };
    for (; x + 8 <= width; x += 8) {
        __m128i top[2], bottom[2];
        for (int half = 0; half < 2; ++half) {
            top[half] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + 4 * x + 16 * half));
            bottom[half] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + 4 * x + 16 * half));
            if (noise) {
                // Eight columns never straddle the end of the noise's period.
                const int at = x % kDitherPeriod + 4 * half;
                top[half] = ditheredPixels(top[half], noise[0], at);
                bottom[half] = ditheredPixels(bottom[half], noise[1], at);
            }
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(luma0 + x), lumaBytes(top[0], top[1]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(luma1 + x), lumaBytes(bottom[0], bottom[1]));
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
                _mm_srai_epi32(_mm_add_epi32(lumaSums(blocks[0], blocks[1], factors), cOffset), c.shift);
            const __m128i words = _mm_packs_epi32(sums, sums);
            return _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        };
        const int u = chroma(uFactors), v = chroma(vFactors);
        std::memcpy(cb + x / 2, &u, 4);
        std::memcpy(cr + x / 2, &v, 4);
    }
    return x;
}

// The rows and columns of `area`, whose left and top are even and whose left is a
// multiple of 16 for the vector paths' noise.
template <class Layout>
void convertRows(const QImage& picture, AVFrame& frame, const Coefficients& c, bool dithered, const QRect& area) {
    using Sample = typename Layout::Sample;
    using Out = typename Layout::Out;
    const int width = picture.width(), height = picture.height();
    const int left = area.left(), end = area.right() + 1;
    auto clampOut = [&](int64_t value) { return static_cast<Out>(std::clamp<int64_t>(value >> c.shift, 0, c.maximum)); };
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        const int y2 = std::min(y + 1, height - 1);
        const auto* row0 = reinterpret_cast<const Sample*>(picture.constScanLine(y));
        const auto* row1 = reinterpret_cast<const Sample*>(picture.constScanLine(y2));
        // Pixels are dithered as they are read, rather than in a pass of their own.
        const DitherNoise rowNoise[2] = {ditherNoise(y), ditherNoise(y2)};
        const DitherNoise* noise = dithered ? rowNoise : nullptr;
        auto* luma0 = reinterpret_cast<Out*>(frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0]);
        auto* luma1 = reinterpret_cast<Out*>(frame.data[0] + static_cast<ptrdiff_t>(y2) * frame.linesize[0]);
        auto* cb = reinterpret_cast<Out*>(frame.data[1] + static_cast<ptrdiff_t>(y / 2) * frame.linesize[1]);
        auto* cr = reinterpret_cast<Out*>(frame.data[2] + static_cast<ptrdiff_t>(y / 2) * frame.linesize[2]);
        int from = left;
        if constexpr (std::is_same_v<Layout, Bgra8>) {
            const auto* bytes0 = reinterpret_cast<const uint8_t*>(row0);
            const auto* bytes1 = reinterpret_cast<const uint8_t*>(row1);
            if (hasAvx2)
                from = convertBgraBlocksAvx2(bytes0, bytes1, luma0, luma1, cb, cr, from, end, c, noise);
            from = convertBgraBlocks(bytes0, bytes1, luma0, luma1, cb, cr, from, end, c, noise);
        }
        for (int x = from; x < end; x += 2) {
            const int x2 = std::min(x + 1, width - 1);
            const Sample* p[4] = {row0 + x * Layout::step, row0 + x2 * Layout::step, row1 + x * Layout::step,
                                  row1 + x2 * Layout::step};
            uint32_t ditheredPixels[4];
            if constexpr (std::is_same_v<Layout, Bgra8>) {
                if (noise) {
                    const int columns[4] = {x, x2, x, x2};
                    for (int i = 0; i < 4; ++i) {
                        const DitherNoise& row = noise[i / 2];
                        const int at = columns[i] % kDitherPeriod;
                        uint32_t pixel;
                        std::memcpy(&pixel, p[i], 4);
                        ditheredPixels[i] = ditheredPixel(pixel, row.raise[at], row.lower[at]);
                        p[i] = reinterpret_cast<const Sample*>(&ditheredPixels[i]);
                    }
                }
            }
            int64_t sumR = 0, sumG = 0, sumB = 0;
            int64_t lumas[4];
            for (int i = 0; i < 4; ++i) {
                const int64_t r = p[i][Layout::red], g = p[i][Layout::green], b = p[i][Layout::blue];
                lumas[i] = c.yr * r + c.yg * g + c.yb * b + c.yOffset;
                sumR += r;
                sumG += g;
                sumB += b;
            }
            luma0[x] = clampOut(lumas[0]);
            luma0[x2] = clampOut(lumas[1]);
            luma1[x] = clampOut(lumas[2]);
            luma1[x2] = clampOut(lumas[3]);
            cb[x / 2] = clampOut(c.ur * sumR + c.ug * sumG + c.ub * sumB + c.cOffset);
            cr[x / 2] = clampOut(c.vr * sumR + c.vg * sumG + c.vb * sumB + c.cOffset);
        }
    }
}

bool isBgra8(QImage::Format format) {
    return format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied ||
           format == QImage::Format_RGB32;
}

bool isRgba16(QImage::Format format) {
    return format == QImage::Format_RGBA64 || format == QImage::Format_RGBA64_Premultiplied ||
           format == QImage::Format_RGBX64;
}

}  // namespace

bool convertsToRec709(QImage::Format picture, int pixelFormat) {
    return (isBgra8(picture) && pixelFormat == AV_PIX_FMT_YUV420P) ||
           (isRgba16(picture) && pixelFormat == AV_PIX_FMT_YUV420P10LE);
}

namespace {

void convert(const QImage& picture, AVFrame& frame, bool dithered, const QRect& area) {
    if (!convertsToRec709(picture.format(), frame.format) || picture.width() != frame.width ||
        picture.height() != frame.height)
        throw std::invalid_argument("The picture does not fit the frame");
    if (isBgra8(picture.format()))
        convertRows<Bgra8>(picture, frame, k8Bit, dithered, area);
    else
        convertRows<Rgba16>(picture, frame, k10Bit, false, area);
}

// `rect` widened to whole runs of 16 columns and pairs of rows, within the picture.
QRect wholeBlocks(const QRect& rect, const QImage& picture) {
    const int left = rect.left() & ~15, top = rect.top() & ~1;
    const int right = std::min(picture.width(), (rect.right() + 16) & ~15);
    const int bottom = std::min(picture.height(), (rect.bottom() + 2) & ~1);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(picture.rect());
}

}  // namespace

void convertToRec709(const QImage& picture, AVFrame& frame) { convert(picture, frame, false, picture.rect()); }

void convertDitheredToRec709(const QImage& picture, AVFrame& frame) {
    convert(picture, frame, picture.format() == QImage::Format_ARGB32_Premultiplied, picture.rect());
}

void convertDitheredToRec709(const QImage& picture, AVFrame& frame, const QRegion& part) {
    const bool dithered = picture.format() == QImage::Format_ARGB32_Premultiplied;
    for (const QRect& rect : part) {
        const QRect area = wholeBlocks(rect, picture);
        if (!area.isEmpty())
            convert(picture, frame, dithered, area);
    }
}

}  // namespace mirovan
