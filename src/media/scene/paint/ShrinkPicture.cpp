#include "media/scene/paint/ShrinkPicture.h"

#include <array>
#include <cstdint>
#include <vector>

#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>

#include "media/scene/paint/BilinearScale.h"
#include "platform/core/ProcessorFeatures.h"

namespace mirovan {

namespace {

// The byte-wise average of two pixels, rounding up, as `_mm_avg_epu8` does it.
uint32_t average(uint32_t a, uint32_t b) { return (a | b) - (((a ^ b) & 0xfefefefeu) >> 1); }

// The two rows halved after the current ones, whose pixels are fetched while these are
// halved: a phone frame is then read in half the time the processor's own look-ahead
// takes. Rows already in cache name themselves.
struct NextRows {
    const uint32_t* upper;
    const uint32_t* lower;
};

// Always inlined: a call left standing counts as doing nothing and is dropped.
// The compiler's own prefetch (read, keep in every cache level, as `_MM_HINT_T0`) rather
// than the intrinsic, whose hint an unoptimised build does not fold to a constant.
[[gnu::always_inline]] inline void fetchAhead(const NextRows& next, int x) {
    __builtin_prefetch(next.upper + 2 * x, 0, 3);
    __builtin_prefetch(next.lower + 2 * x, 0, 3);
}

// Sixteen source pixels of each row give eight, as the loop below gives four. Returns the
// first output column left for it.
__attribute__((target("avx2"))) int halveRowsAvx2(const uint32_t* upper, const uint32_t* lower, uint32_t* out,
                                                  int width, const NextRows& next) {
    // A macro rather than a function: a call per load is not inlined at every level.
#define MIROVAN_LOAD_EIGHT(pixels) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels))
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        fetchAhead(next, x);
        const __m256 left = _mm256_castsi256_ps(
            _mm256_avg_epu8(MIROVAN_LOAD_EIGHT(upper + 2 * x), MIROVAN_LOAD_EIGHT(lower + 2 * x)));
        const __m256 right = _mm256_castsi256_ps(
            _mm256_avg_epu8(MIROVAN_LOAD_EIGHT(upper + 2 * x + 8), MIROVAN_LOAD_EIGHT(lower + 2 * x + 8)));
        const __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(left, right, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(left, right, _MM_SHUFFLE(3, 1, 3, 1)));
        // The shuffles stay within each 128-bit half: pixels 0, 1, 4, 5 | 2, 3, 6, 7.
        const __m256i halved = _mm256_permute4x64_epi64(_mm256_avg_epu8(even, odd), _MM_SHUFFLE(3, 1, 2, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), halved);
    }
#undef MIROVAN_LOAD_EIGHT
    // The compiler leaves the upper halves set, which slows the SSE code that follows.
    _mm256_zeroupper();
    return x;
}

// One row of a halved picture from two rows of the picture, `width` output pixels.
void halveRows(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int width, const NextRows& next) {
    int x = hasAvx2 ? halveRowsAvx2(upper, lower, out, width, next) : 0;
    // Eight source pixels of each row give four: rows first, then neighbours.
    for (; x + 4 <= width; x += 4) {
        fetchAhead(next, x);
        const auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128 left = _mm_castsi128_ps(_mm_avg_epu8(load(upper + 2 * x), load(lower + 2 * x)));
        const __m128 right = _mm_castsi128_ps(_mm_avg_epu8(load(upper + 2 * x + 4), load(lower + 2 * x + 4)));
        const __m128i even = _mm_castps_si128(_mm_shuffle_ps(left, right, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(left, right, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_avg_epu8(even, odd));
    }
    for (; x < width; ++x)
        out[x] = average(average(upper[2 * x], lower[2 * x]), average(upper[2 * x + 1], lower[2 * x + 1]));
}

// The rows of `picture` after the pair starting at row `top`, or that pair again at its end.
NextRows nextSourceRows(const QImage& picture, int top) {
    const int next = top + 2 + 1 < picture.height() ? top + 2 : top;
    return {reinterpret_cast<const uint32_t*>(picture.constScanLine(next)),
            reinterpret_cast<const uint32_t*>(picture.constScanLine(next + 1))};
}

// The rows of a picture halved `levels` times, each made when first asked for from the
// two rows below it. A shrink asks for rows in order, so each level keeps its last two:
// the halved pictures never exist whole, which saves writing and reading them back and
// the fresh memory a large picture costs per frame.
class HalvedRows {
public:
    HalvedRows(const QImage& source, int levels) : m_source(source) {
        QSize size = source.size();
        for (int i = 0; i < levels; ++i) {
            size = QSize(size.width() / 2, size.height() / 2);
            m_levels.push_back(Level{size.width(), {std::vector<uint32_t>(std::size_t(size.width())),
                                                    std::vector<uint32_t>(std::size_t(size.width()))}});
        }
        m_size = size;
    }

    QSize size() const { return m_size; }
    const uint32_t* row(int index) { return row(int(m_levels.size()), index); }

private:
    struct Level {
        int width = 0;
        std::array<std::vector<uint32_t>, 2> rows;
        std::array<int, 2> indices{-1, -1};
    };

    const uint32_t* row(int level, int index) {
        if (level == 0)
            return reinterpret_cast<const uint32_t*>(m_source.constScanLine(index));
        Level& halved = m_levels[std::size_t(level - 1)];
        for (std::size_t slot = 0; slot < 2; ++slot) {
            if (halved.indices[slot] == index)
                return halved.rows[slot].data();
        }
        // Rows come in order: the lower index is the one no longer needed.
        const std::size_t slot = halved.indices[0] < halved.indices[1] ? 0 : 1;
        const uint32_t* upper = row(level - 1, 2 * index);
        const uint32_t* lower = row(level - 1, 2 * index + 1);
        halveRows(upper, lower, halved.rows[slot].data(), halved.width,
                  level == 1 ? nextSourceRows(m_source, 2 * index) : NextRows{upper, lower});
        halved.indices[slot] = index;
        return halved.rows[slot].data();
    }

    const QImage& m_source;
    std::vector<Level> m_levels;
    QSize m_size;
};

}  // namespace

QImage halvedPicture(const QImage& image) {
    QImage result(image.width() / 2, image.height() / 2, QImage::Format_ARGB32_Premultiplied);
    halvePicture(image, result);
    return result;
}

void halvePicture(const QImage& image, QImage& target) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width() / 2;
    const int height = source.height() / 2;
    for (int y = 0; y < height; ++y)
        halveRows(reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y)),
                  reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y + 1)),
                  reinterpret_cast<uint32_t*>(target.scanLine(y)), width, nextSourceRows(source, 2 * y));
}

QImage shrunkPicture(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return {};
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    shrinkPicture(image, result);
    return result;
}

void shrinkPicture(const QImage& image, QImage& target) {
    const QSize size = target.size();
    if (image.isNull() || size.isEmpty())
        return;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (size.width() > source.width() || size.height() > source.height()) {
        target = bilinearScaled(source, size, QRect(QPoint(), size));
        return;
    }
    HalvedRows rows(source, halvingsToward(source.size(), size));
    bilinearShrink([&rows](int index) { return rows.row(index); }, rows.size(), size, QRect(QPoint(), size), target);
}

int halvingsToward(QSize source, QSize size) {
    int times = 0;
    for (QSize halved = source; halved.width() / 2 >= size.width() && halved.height() / 2 >= size.height();
         halved = QSize(halved.width() / 2, halved.height() / 2))
        ++times;
    return times;
}


}  // namespace mirovan
