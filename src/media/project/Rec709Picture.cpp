/*
 * Turns finished pictures into video frames two rows at a time, through row kernels taken from
 * `pixelKernels()`. The public functions meet in one `convert`, which checks format and size
 * before a sample is written and then picks the 8-bit or the 16-bit row loop. The loops work on an
 * area instead of the whole picture, so a partial update runs the same code as a full one once its
 * rectangles are widened to whole blocks. Nothing is kept between calls; a partial update relies
 * on what the caller left in the frame.
 */
#include "media/project/Rec709Picture.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "media/scene/paint/Dither.h"
#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

namespace {

// The rows of `area` (its left and top even, its left a multiple of 16 for the vector
// paths' noise) of an 8-bit BGRA picture, dithered as they are read when asked.
void convertBgraRows(const QImage& picture, AVFrame& frame, bool dithered, const QRect& area) {
    const Rec709RowsKernel convert = pixelKernels().rec709Rows;
    const int height = picture.height();
    // Two picture rows share one chroma row, `y / 2`, hence the even top. With an odd height the
    // last row is paired with itself: at height 5, y = 4 gives y2 = 4 and chroma row 2.
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        const int y2 = std::min(y + 1, height - 1);
        // Pixels are dithered as they are read, rather than in a pass of their own.
        const DitherNoise rowNoise[2] = {ditherNoise(y), ditherNoise(y2)};
        // Row starts are widened to ptrdiff_t before multiplying, so a large plane can't overflow
        // int. They point at column 0; the columns to convert are passed separately.
        const Rec709RowPair rows{picture.constScanLine(y),
                                 picture.constScanLine(y2),
                                 frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0],
                                 frame.data[0] + static_cast<ptrdiff_t>(y2) * frame.linesize[0],
                                 frame.data[1] + static_cast<ptrdiff_t>(y / 2) * frame.linesize[1],
                                 frame.data[2] + static_cast<ptrdiff_t>(y / 2) * frame.linesize[2],
                                 picture.width(),
                                 dithered ? rowNoise : nullptr};
        // QRect's right edge is inclusive while the kernel is given an exclusive end, hence the +
        // 1.
        convert(rows, area.left(), area.right() + 1);
    }
}

// The rows of `area` (its left and top even) of a 16-bit RGBA picture into 10-bit samples.
void convertRgba16Rows(const QImage& picture, AVFrame& frame, const QRect& area) {
    const Rec709TenBitRowsKernel convert = pixelKernels().rec709TenBitRows;
    const int height = picture.height();
    // `linesize` counts bytes even for 10-bit planes, so the offset is applied to the byte pointer
    // before the cast to 16-bit samples.
    const auto row = [](uint8_t* plane, int linesize, int y) {
        return reinterpret_cast<uint16_t*>(plane + static_cast<ptrdiff_t>(y) * linesize);
    };
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        const int y2 = std::min(y + 1, height - 1);
        const Rec709TenBitRowPair rows{reinterpret_cast<const uint16_t*>(picture.constScanLine(y)),
                                       reinterpret_cast<const uint16_t*>(picture.constScanLine(y2)),
                                       row(frame.data[0], frame.linesize[0], y),
                                       row(frame.data[0], frame.linesize[0], y2),
                                       row(frame.data[1], frame.linesize[1], y / 2),
                                       row(frame.data[2], frame.linesize[2], y / 2),
                                       picture.width()};
        convert(rows, area.left(), area.right() + 1);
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

// `area` isn't checked here: callers pass the whole picture or the result of `wholeBlocks`. Once
// the format check has passed, a picture that isn't 8-bit BGRA must be 16-bit RGBA.
void convert(const QImage& picture, AVFrame& frame, bool dithered, const QRect& area) {
    if (!convertsToRec709(picture.format(), frame.format) || picture.width() != frame.width ||
        picture.height() != frame.height)
        throw std::invalid_argument("The picture does not fit the frame");
    if (isBgra8(picture.format()))
        convertBgraRows(picture, frame, dithered, area);
    else
        convertRgba16Rows(picture, frame, area);
}

// `rect` widened to whole runs of 16 columns and pairs of rows, within the picture.
QRect wholeBlocks(const QRect& rect, const QImage& picture) {
    // Columns 20 to 35 and rows 3 to 6 become columns 16 to 47 and rows 2 to 7. `right` and
    // `bottom` are exclusive ends until the rectangle is built.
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
    // Separate rectangles may widen into the same block, which is then converted twice with the
    // same result, since the pixels are read from the picture and never from the frame.
    for (const QRect& rect : part) {
        const QRect area = wholeBlocks(rect, picture);
        if (!area.isEmpty())
            convert(picture, frame, dithered, area);
    }
}

}  // namespace mirovan
