#include "media/scene/paint/ShrinkPicture.h"

#include <cstdint>

#include <emmintrin.h>
#include <xmmintrin.h>

#include "media/scene/paint/BilinearScale.h"

namespace mirovan {

namespace {

// The byte-wise average of two pixels, rounding up, as `_mm_avg_epu8` does it.
uint32_t average(uint32_t a, uint32_t b) { return (a | b) - (((a ^ b) & 0xfefefefeu) >> 1); }

}  // namespace

QImage halvedPicture(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width() / 2;
    const int height = source.height() / 2;
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto* upper = reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y));
        const auto* lower = reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
        int x = 0;
        // Eight source pixels of each row give four: rows first, then neighbours.
        for (; x + 4 <= width; x += 4) {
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
    return result;
}

QImage shrunkPicture(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return {};
    QImage picture = image;
    while (picture.width() / 2 >= size.width() && picture.height() / 2 >= size.height())
        picture = halvedPicture(picture);
    if (picture.size() == size)
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return bilinearScaled(picture, size, QRect(QPoint(), size));
}

}  // namespace mirovan
