#include "media/scene/paint/BilinearScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "media/scene/paint/PixelMix.h"
#include "platform/core/ProcessorFeatures.h"

namespace mirovan {

namespace {

// For each of `count` output positions: the two source positions around its centre and
// the weight of the second, in 256ths.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<uint32_t> weight;
};

// Positions `from` … `from + count − 1` of a line of `fullCount` made from `sourceCount`.
Taps tapsFor(int from, int count, int fullCount, int sourceCount) {
    Taps taps;
    taps.first.resize(count);
    taps.second.resize(count);
    taps.weight.resize(count);
    const double step = double(sourceCount) / fullCount;
    for (int i = 0; i < count; ++i) {
        const double at = std::clamp((from + i + 0.5) * step - 0.5, 0.0, double(sourceCount - 1));
        const int lower = std::min(int(at), sourceCount - 1);
        taps.first[i] = lower;
        taps.second[i] = std::min(lower + 1, sourceCount - 1);
        taps.weight[i] = uint32_t(std::lround((at - lower) * 256));
    }
    return taps;
}

// Sixteen-bit lanes of two rows mixed: a × keep + b × weight, shifted down.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i mixLanes(__m256i a, __m256i b, __m256i keep,
                                                                               __m256i weight) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, weight)), 8);
}

// The same for 32 lanes, each with a weight of its own.
[[gnu::always_inline]] inline __attribute__((target("avx512f,avx512bw"))) __m512i mixWideLanes(__m512i a, __m512i b,
                                                                                               __m512i weight) {
    const __m512i keep = _mm512_sub_epi16(_mm512_set1_epi16(256), weight);
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(a, keep), _mm512_mullo_epi16(b, weight)), 8);
}

// `mixRows` eight pixels at a time: the unpacking and packing stay within each 128-bit
// half, which keeps the pixels in order.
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
    mixRows(from + i, to + i, out + i, count - i, weight);
}

// The same sixteen pixels at a time.
__attribute__((target("avx512f,avx512bw"))) void mixRowsAvx512(const uint32_t* from, const uint32_t* to, uint32_t* out,
                                                               int count, uint32_t weight) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i weightFactor = _mm512_set1_epi16(short(weight));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m512i a = _mm512_loadu_si512(from + i);
        const __m512i b = _mm512_loadu_si512(to + i);
        const __m512i low = mixWideLanes(_mm512_unpacklo_epi8(a, zero), _mm512_unpacklo_epi8(b, zero), weightFactor);
        const __m512i high = mixWideLanes(_mm512_unpackhi_epi8(a, zero), _mm512_unpackhi_epi8(b, zero), weightFactor);
        _mm512_storeu_si512(out + i, _mm512_packus_epi16(low, high));
    }
    mixRowsAvx2(from + i, to + i, out + i, count - i, weight);
}

// Two rows mixed as `mixRows` does, the widest way the processor offers.
void mixRowsFast(const uint32_t* from, const uint32_t* to, uint32_t* out, int count, uint32_t weight) {
    if (hasAvx512)
        mixRowsAvx512(from, to, out, count, weight);
    else if (hasAvx2)
        mixRowsAvx2(from, to, out, count, weight);
    else
        mixRows(from, to, out, count, weight);
}

// Output columns mixed from two neighbours of a source line, two pixels at a time.
class AcrossMixer {
public:
    AcrossMixer(const Taps& taps, int lineWidth) : m_taps(taps), m_factors(taps.first.size()) {
        // The lanes' factors of each column: 256 − w for the left neighbour's four
        // channels, w for the right one's.
        for (std::size_t x = 0; x < m_factors.size(); ++x) {
            const auto w = int16_t(taps.weight[x]);
            const auto keep = int16_t(256 - w);
            m_factors[x] = {keep, keep, keep, keep, w, w, w, w};
        }
        // Pairs are loaded whole, so only columns whose right neighbour lies inside the
        // line go through the vector loop.
        while (m_vectorCount < int(m_factors.size()) && taps.first[std::size_t(m_vectorCount)] + 1 < lineWidth)
            ++m_vectorCount;
        if (hasAvx512)
            prepareWide(lineWidth);
    }

    void mix(const uint32_t* line, uint32_t* out) const {
        const __m128i zero = _mm_setzero_si128();
        int x = hasAvx512 ? mixAvx512(line, out) : 0;
        x = hasAvx2 ? mixAvx2(line, out, x) : x;
        for (; x + 2 <= m_vectorCount; x += 2) {
            const __m128i pairs = _mm_unpacklo_epi64(load(line + m_taps.first[std::size_t(x)]),
                                                     load(line + m_taps.first[std::size_t(x) + 1]));
            // Each column's two neighbours in 16-bit lanes, times (256 − w) and w, summed;
            // the same rounding as `mixPixels`.
            const __m128i left = _mm_mullo_epi16(_mm_unpacklo_epi8(pairs, zero), factors(x));
            const __m128i right = _mm_mullo_epi16(_mm_unpackhi_epi8(pairs, zero), factors(x + 1));
            const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(_mm_srli_epi16(sums, 8), zero));
        }
        for (; x < int(m_factors.size()); ++x) {
            const auto at = std::size_t(x);
            out[x] = mixPixels(line[m_taps.first[at]], line[m_taps.second[at]], m_taps.weight[at]);
        }
    }

private:
    // Sixteen columns whose neighbours all lie within the 32 pixels from the first one's
    // left neighbour, as they do in any shrink to no less than half: the neighbours are
    // picked from two loads rather than loaded pair by pair.
    struct WideColumns {
        std::array<int32_t, 16> left, right;  // each column's neighbours among the 32 pixels
        std::array<int16_t, 32> low, high;  // their weights, as the unpacking lays the lanes out
    };

    // The groups of sixteen columns from the line's start whose 32 pixels the line holds.
    void prepareWide(int lineWidth) {
        const int count = int(m_factors.size());
        for (int x = 0; x + 16 <= count; x += 16) {
            const int from = m_taps.first[std::size_t(x)];
            if (from + 32 > lineWidth || m_taps.second[std::size_t(x) + 15] - from >= 32)
                break;
            WideColumns group;
            for (int i = 0; i < 16; ++i) {
                group.left[std::size_t(i)] = m_taps.first[std::size_t(x + i)] - from;
                group.right[std::size_t(i)] = m_taps.second[std::size_t(x + i)] - from;
            }
            // Within each 128-bit lane of four pixels, the low unpacking holds the first two
            // pixels' four channels and the high one the last two.
            for (int lane = 0; lane < 32; ++lane) {
                const int column = x + lane / 8 * 4 + lane % 8 / 4;
                group.low[std::size_t(lane)] = int16_t(m_taps.weight[std::size_t(column)]);
                group.high[std::size_t(lane)] = int16_t(m_taps.weight[std::size_t(column) + 2]);
            }
            m_wide.push_back(group);
        }
    }

    // Sixteen columns at a time; returns the first column left for the loops after it.
    __attribute__((target("avx512f,avx512bw"))) int mixAvx512(const uint32_t* line, uint32_t* out) const {
        const __m512i zero = _mm512_setzero_si512();
        int x = 0;
        for (const WideColumns& group : m_wide) {
            const uint32_t* from = line + m_taps.first[std::size_t(x)];
            const __m512i first = _mm512_loadu_si512(from);
            const __m512i second = _mm512_loadu_si512(from + 16);
            const __m512i a = _mm512_permutex2var_epi32(first, _mm512_loadu_si512(group.left.data()), second);
            const __m512i b = _mm512_permutex2var_epi32(first, _mm512_loadu_si512(group.right.data()), second);
            const __m512i low = mixWideLanes(_mm512_unpacklo_epi8(a, zero), _mm512_unpacklo_epi8(b, zero),
                                             _mm512_loadu_si512(group.low.data()));
            const __m512i high = mixWideLanes(_mm512_unpackhi_epi8(a, zero), _mm512_unpackhi_epi8(b, zero),
                                              _mm512_loadu_si512(group.high.data()));
            _mm512_storeu_si512(out + x, _mm512_packus_epi16(low, high));
            x += 16;
        }
        // Left set, the upper halves slow the SSE code that follows.
        _mm256_zeroupper();
        return x;
    }

    // Four columns at a time from column `x`, as the loop in `mix` does two; returns the
    // first column left for it.
    __attribute__((target("avx2"))) int mixAvx2(const uint32_t* line, uint32_t* out, int x) const {
        const __m256i zero = _mm256_setzero_si256();
        // Columns 0 and 2 go to the low half, 1 and 3 to the high one, so that each
        // unpacking below meets the factors of two neighbouring columns.
        const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        for (; x + 4 <= m_vectorCount; x += 4) {
            const auto pairAt = [&](int column) { return load(line + m_taps.first[std::size_t(x + column)]); };
            const __m256i pairs = _mm256_set_m128i(_mm_unpacklo_epi64(pairAt(1), pairAt(3)),
                                                   _mm_unpacklo_epi64(pairAt(0), pairAt(2)));
            const __m256i first = _mm256_mullo_epi16(_mm256_unpacklo_epi8(pairs, zero), factorsAvx2(x));
            const __m256i second = _mm256_mullo_epi16(_mm256_unpackhi_epi8(pairs, zero), factorsAvx2(x + 2));
            const __m256i sums =
                _mm256_add_epi16(_mm256_unpacklo_epi64(first, second), _mm256_unpackhi_epi64(first, second));
            const __m256i mixed = _mm256_packus_epi16(_mm256_srli_epi16(sums, 8), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(mixed, inOrder)));
        }
        // Left set, the upper halves slow the SSE code that follows.
        _mm256_zeroupper();
        return x;
    }
    // The factors of columns `x` and `x + 1`.
    __attribute__((target("avx2"))) __m256i factorsAvx2(int x) const {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m_factors[std::size_t(x)].data()));
    }

    static __m128i load(const uint32_t* pair) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)); }
    __m128i factors(int x) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_factors[std::size_t(x)].data()));
    }

    const Taps& m_taps;
    std::vector<std::array<int16_t, 8>> m_factors;
    int m_vectorCount = 0;
    std::vector<WideColumns> m_wide;
};

}  // namespace

QImage bilinearScaled(const QImage& image, QSize size, const QRect& part) {
    if (image.isNull() || part.isEmpty())
        return {};
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Taps across = tapsFor(part.left(), part.width(), size.width(), source.width());
    const Taps down = tapsFor(part.top(), part.height(), size.height(), source.height());
    const int firstRow = down.first.front();
    const int rowsInReach = down.second.back() - firstRow + 1;
    if (rowsInReach < part.height()) {
        // Enlarging: the source rows in reach are widened once, then output rows mixed
        // from two of them.
        QImage result(part.size(), QImage::Format_ARGB32_Premultiplied);
        const AcrossMixer mixer(across, source.width());
        QImage wide(part.width(), rowsInReach, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < rowsInReach; ++y)
            mixer.mix(reinterpret_cast<const uint32_t*>(source.constScanLine(firstRow + y)),
                      reinterpret_cast<uint32_t*>(wide.scanLine(y)));
        for (int y = 0; y < part.height(); ++y) {
            const auto* upper = reinterpret_cast<const uint32_t*>(wide.constScanLine(down.first[y] - firstRow));
            const auto* lower = reinterpret_cast<const uint32_t*>(wide.constScanLine(down.second[y] - firstRow));
            auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
            if (down.weight[y] == 0)
                std::memcpy(out, upper, std::size_t(part.width()) * 4);
            else
                mixRowsFast(upper, lower, out, part.width(), down.weight[y]);
        }
        return result;
    }
    QImage result(part.size(), QImage::Format_ARGB32_Premultiplied);
    bilinearShrink([&source](int index) { return reinterpret_cast<const uint32_t*>(source.constScanLine(index)); },
                   source.size(), size, part, result);
    return result;
}

void bilinearShrink(const PictureRows& rows, QSize sourceSize, QSize size, const QRect& part, QImage& target) {
    if (part.isEmpty() || sourceSize.isEmpty())
        return;
    const Taps across = tapsFor(part.left(), part.width(), size.width(), sourceSize.width());
    const Taps down = tapsFor(part.top(), part.height(), size.height(), sourceSize.height());
    // Each output row mixes its two source rows over the columns in reach, then across,
    // so no source row is widened that no output row needs alone.
    const int firstColumn = across.first.front();
    const int columns = across.second.back() - firstColumn + 1;
    Taps shifted = across;
    for (std::size_t x = 0; x < shifted.first.size(); ++x) {
        shifted.first[x] -= firstColumn;
        shifted.second[x] -= firstColumn;
    }
    // The row runs 32 pixels past its columns, so that the widest loop can read the last
    // ones whole.
    const AcrossMixer mixer(shifted, columns + 32);
    std::vector<uint32_t> row(std::size_t(columns) + 32, 0);
    for (int y = 0; y < part.height(); ++y) {
        const uint32_t* upper = rows(down.first[y]) + firstColumn;
        if (down.weight[y] == 0) {
            std::memcpy(row.data(), upper, std::size_t(columns) * 4);
        } else {
            const uint32_t* lower = rows(down.second[y]) + firstColumn;
            mixRowsFast(upper, lower, row.data(), columns, down.weight[y]);
        }
        mixer.mix(row.data(), reinterpret_cast<uint32_t*>(target.scanLine(y)));
    }
}

QImage bilinearScaledCoverage(const QImage& coverage, QSize size) {
    if (coverage.isNull() || size.isEmpty())
        return {};
    const Taps across = tapsFor(0, size.width(), size.width(), coverage.width());
    const Taps down = tapsFor(0, size.height(), size.height(), coverage.height());
    QImage wide(size.width(), coverage.height(), QImage::Format_Alpha8);
    for (int y = 0; y < coverage.height(); ++y) {
        const uint8_t* in = coverage.constScanLine(y);
        uint8_t* out = wide.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const uint32_t w = across.weight[x];
            out[x] = uint8_t((in[across.first[x]] * (256 - w) + in[across.second[x]] * w) >> 8);
        }
    }
    QImage result(size, QImage::Format_Alpha8);
    for (int y = 0; y < size.height(); ++y) {
        const uint8_t* upper = wide.constScanLine(down.first[y]);
        const uint8_t* lower = wide.constScanLine(down.second[y]);
        uint8_t* out = result.scanLine(y);
        const uint32_t w = down.weight[y];
        for (int x = 0; x < size.width(); ++x)
            out[x] = uint8_t((upper[x] * (256 - w) + lower[x] * w) >> 8);
    }
    return result;
}

}  // namespace mirovan
