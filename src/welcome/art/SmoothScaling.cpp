#include "welcome/art/SmoothScaling.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <emmintrin.h>

namespace mirovan {
namespace {

// Qt's raster engine places a scaled picture's pixels in 16.16 fixed point.
constexpr int kFixedOne = 1 << 16;
// The longest span it works out in one go: a longer one is placed anew piece by piece.
constexpr int kMostColumns = 2048;

// For each step d of 256 between two pixels, the weights Qt shades them with, 256 − d for
// the first and d for the second, in each of their four channels.
struct PairWeights {
    alignas(16) std::array<std::array<std::uint16_t, 8>, 256> at;
    PairWeights() {
        for (int d = 0; d < 256; ++d) {
            auto& weights = at[static_cast<std::size_t>(d)];
            std::fill_n(weights.begin(), 4, static_cast<std::uint16_t>(256 - d));
            std::fill_n(weights.begin() + 4, 4, static_cast<std::uint16_t>(d));
        }
    }
    __m128i operator[](int d) const {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(at[static_cast<std::size_t>(d)].data()));
    }
};

const PairWeights& pairWeights() {
    static const PairWeights weights;
    return weights;
}

// The two neighbours of a target pixel, `at` pointing at the first of two channel sets
// (each four 16-bit channels), shaded by the weights of its step: each channel weighted
// in its 16 bits, which the two sums below never overflow.
__m128i weightedPair(const std::uint16_t* at, const __m128i& weights) {
    return _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), weights);
}

// Two weighted pairs put together: each pixel's channels, the sums of its pair's halves
// divided by 256, in 16 bits.
__m128i summed(__m128i first, __m128i second) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)), 8);
}

}  // namespace

std::optional<QImage> smoothlyScaled(const QImage& source, QSizeF size) {
    // A picture drawn at its own size is copied, not scaled.
    if (source.isNull() || source.format() != QImage::Format_ARGB32_Premultiplied || !(size.width() > 0) ||
        !(size.height() > 0) || size == QSizeF(source.size()))
        return std::nullopt;
    const int width = std::max(1, static_cast<int>(std::ceil(size.width())));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height())));
    if (width > kMostColumns)
        return std::nullopt;
    // Each target pixel's centre mapped back onto the source as Qt maps it: by the inverse
    // of the scale, after a nudge of 1/65536 "to round off correctly".
    QTransform scale;
    scale.scale(size.width() / source.width(), size.height() / source.height());
    QTransform nudge;
    nudge.translate(1.0 / kFixedOne, 1.0 / kFixedOne);
    const QTransform back = (nudge * scale).inverted();
    const int stepX = static_cast<int>(back.m11() * kFixedOne);
    // Beyond a halving across, Qt works the picture out another way.
    if (stepX <= 0 || stepX > 2 * kFixedOne)
        return std::nullopt;
    // The pixels Qt fills: the target rectangle with its corners rounded to whole pixels.
    const int filledWidth = std::min(width, static_cast<int>(std::lround(size.width())));
    const int filledHeight = std::min(height, static_cast<int>(std::lround(size.height())));
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    const auto& weights = pairWeights();
    // One source row put together from the two it lies between, its columns clamped at
    // both ends (column −1 and those past the last repeat the edge), four 16-bit channels a
    // column, with room for a pair read at the last column.
    const int first = -1;
    const int count = sourceWidth + 3;
    std::vector<std::uint16_t> between(static_cast<std::size_t>(count) * 4 + 8);
    const __m128i zero = _mm_setzero_si128();
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        if (y >= filledHeight) {
            std::fill_n(out, width, 0u);
            continue;
        }
        const double centreX = 0.5;
        const double centreY = y + 0.5;
        int fx =
            static_cast<int>((back.m21() * centreY + back.m11() * centreX + back.dx()) * kFixedOne) - kFixedOne / 2;
        const int fy =
            static_cast<int>((back.m22() * centreY + back.m12() * centreX + back.dy()) * kFixedOne) - kFixedOne / 2;
        int top = fy >> 16;
        int bottom = top + 1;
        if (top < 0) {
            top = bottom = 0;
        } else if (top >= sourceHeight - 1) {
            top = bottom = sourceHeight - 1;
        }
        const auto below = static_cast<short>((fy & 0xffff) >> 8);
        const __m128i belowWeight = _mm_set1_epi16(below);
        const __m128i aboveWeight = _mm_set1_epi16(static_cast<short>(256 - below));
        const auto* upper = reinterpret_cast<const std::uint32_t*>(source.constScanLine(top));
        const auto* lower = reinterpret_cast<const std::uint32_t*>(source.constScanLine(bottom));
        for (int index = 0; index < count; ++index) {
            const int column = std::clamp(first + index, 0, sourceWidth - 1);
            const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(upper[column])), zero);
            const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(lower[column])), zero);
            const __m128i mixed =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, aboveWeight), _mm_mullo_epi16(b, belowWeight)), 8);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(between.data() + static_cast<std::size_t>(index) * 4), mixed);
        }
        // Column x of the source is entry x − first.
        const std::uint16_t* entries = between.data() - static_cast<std::ptrdiff_t>(first) * 4;
        const auto pair = [&] {
            const __m128i weighted =
                weightedPair(entries + static_cast<std::ptrdiff_t>(fx >> 16) * 4, weights[(fx >> 8) & 0xff]);
            fx += stepX;
            return weighted;
        };
        int x = 0;
        for (; x + 4 <= filledWidth; x += 4) {
            const __m128i p0 = pair();
            const __m128i p1 = pair();
            const __m128i p2 = pair();
            const __m128i p3 = pair();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(summed(p0, p1), summed(p2, p3)));
        }
        for (; x < filledWidth; ++x)
            out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(summed(pair(), zero), zero)));
        std::fill(out + filledWidth, out + width, 0u);
    }
    return image;
}

}  // namespace mirovan
