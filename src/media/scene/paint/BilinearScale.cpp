/*
 * Resamples pictures bilinearly in two passes, one across columns and one down rows, both driven
 * by taps that give each output position two source indices and a weight. The 32-bit path chooses
 * the order of the passes: when few source rows serve many output rows, it widens those rows
 * first; otherwise it goes through the row-by-row shrink, which mixes rows first and then columns.
 * The coverage path works on single bytes, widening every source row and then mixing the widened
 * rows.
 */
#include "media/scene/paint/BilinearScale.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "media/scene/paint/Bands.h"
#include "platform/core/pixels/ColumnMixer.h"
#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

QImage bilinearScaled(const QImage& image, QSize size, const QRect& part) {
    if (image.isNull() || part.isEmpty())
        return {};
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const BilinearTaps across = bilinearTaps(part.left(), part.width(), size.width(), source.width());
    const BilinearTaps down = bilinearTaps(part.top(), part.height(), size.height(), source.height());
    const int firstRow = down.first.front();
    const int rowsInReach = down.second.back() - firstRow + 1;
    // The test counts rows of the part, not of the whole sizes: the top 50 rows of a picture
    // enlarged from 100 to 200 rows reach about 26 source rows, so 26 rows are widened instead of
    // 50.
    if (rowsInReach < part.height()) {
        // Enlarging: the source rows in reach are widened once, then output rows mixed
        // from two of them.
        QImage result(part.size(), QImage::Format_ARGB32_Premultiplied);
        const ColumnMixer mixer(across, source.width());
        const MixRowsKernel mixRows = pixelKernels().mixRows;
        QImage wide(part.width(), rowsInReach, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < rowsInReach; ++y)
            mixer.mix(reinterpret_cast<const uint32_t*>(source.constScanLine(firstRow + y)),
                      reinterpret_cast<uint32_t*>(wide.scanLine(y)));
        for (int y = 0; y < part.height(); ++y) {
            // Taps index the full source while `wide` begins at firstRow, so the offset has to
            // come off both indices.
            const auto* upper = reinterpret_cast<const uint32_t*>(wide.constScanLine(down.first[y] - firstRow));
            const auto* lower = reinterpret_cast<const uint32_t*>(wide.constScanLine(down.second[y] - firstRow));
            auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
            if (down.weight[y] == 0)
                std::memcpy(out, upper, std::size_t(part.width()) * 4);
            else
                mixRows(upper, lower, out, part.width(), down.weight[y]);
        }
        return result;
    }
    QImage result(part.size(), QImage::Format_ARGB32_Premultiplied);
    // The source is whole in memory, so rows can be asked for in any order here. That matters
    // because a two-row part of an enlargement also ends up here and can ask for rows 3, 4, 3, 4.
    bilinearShrink([&source](int index) { return reinterpret_cast<const uint32_t*>(source.constScanLine(index)); },
                   source.size(), size, part, result);
    return result;
}

void bilinearShrink(const PictureRows& rows, QSize sourceSize, QSize size, const QRect& part, QImage& target) {
    if (part.isEmpty() || sourceSize.isEmpty())
        return;
    const BilinearTaps across = bilinearTaps(part.left(), part.width(), size.width(), sourceSize.width());
    const BilinearTaps down = bilinearTaps(part.top(), part.height(), size.height(), sourceSize.height());
    // Each output row mixes its two source rows over the columns in reach, then across,
    // so no source row is widened that no output row needs alone.
    const int firstColumn = across.first.front();
    const int columns = across.second.back() - firstColumn + 1;
    BilinearTaps shifted = across;
    // The taps now count from firstColumn, matching the row pointers below, which start at that
    // column; the mixer sees a source just `columns` pixels wide.
    for (std::size_t x = 0; x < shifted.first.size(); ++x) {
        shifted.first[x] -= firstColumn;
        shifted.second[x] -= firstColumn;
    }
    const ColumnMixer mixer(shifted, columns);
    std::vector<uint32_t> row(std::size_t(columns), 0);
    const MixRowsKernel mixRows = pixelKernels().mixRows;
    for (int y = 0; y < part.height(); ++y) {
        const uint32_t* upper = rows(down.first[y]) + firstColumn;
        if (down.weight[y] == 0) {
            std::memcpy(row.data(), upper, std::size_t(columns) * 4);
        } else {
            // Asked for after `upper`, which outlives one later request. In a shrink the next
            // output row begins at this source row or below it, which keeps the nondecreasing
            // order PictureRows relies on.
            const uint32_t* lower = rows(down.second[y]) + firstColumn;
            mixRows(upper, lower, row.data(), columns, down.weight[y]);
        }
        mixer.mix(row.data(), reinterpret_cast<uint32_t*>(target.scanLine(y)));
    }
}

QImage bilinearScaledCoverage(const QImage& coverage, QSize size) {
    if (coverage.isNull() || size.isEmpty())
        return {};
    const BilinearTaps across = bilinearTaps(0, size.width(), size.width(), coverage.width());
    const BilinearTaps down = bilinearTaps(0, size.height(), size.height(), coverage.height());
    QImage wide(size.width(), coverage.height(), QImage::Format_Alpha8);
    // Taken once before the spans run, since bits() may detach the image; the spans then write by
    // pointer arithmetic alone.
    uchar* wideBits = wide.bits();
    forEachCoverageRowSpan(wide, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uint8_t* in = coverage.constScanLine(y);
            uint8_t* out = wideBits + qsizetype(y) * wide.bytesPerLine();
            for (int x = 0; x < size.width(); ++x) {
                const uint32_t w = across.weight[x];
                // The two weights add up to 256, so full coverage stays 255. Values 100 and 200 at
                // weight 64 give (19200 + 12800) >> 8 = 125.
                out[x] = uint8_t((in[across.first[x]] * (256 - w) + in[across.second[x]] * w) >> 8);
            }
        }
    });
    QImage result(size, QImage::Format_Alpha8);
    uchar* resultBits = result.bits();
    const QImage& widened = wide;
    forEachCoverageRowSpan(result, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uint8_t* upper = widened.constScanLine(down.first[y]);
            const uint8_t* lower = widened.constScanLine(down.second[y]);
            uint8_t* out = resultBits + qsizetype(y) * result.bytesPerLine();
            const uint32_t w = down.weight[y];
            for (int x = 0; x < size.width(); ++x)
                out[x] = uint8_t((upper[x] * (256 - w) + lower[x] * w) >> 8);
        }
    });
    return result;
}

}  // namespace mirovan
