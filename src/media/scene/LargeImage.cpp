/*
 * Allocates the pixels separately and has QImage wrap them, passing a cleanup function that
 * deletes the buffer once the last image sharing it is gone.
 */
#include "media/scene/LargeImage.h"

#include <limits>
#include <new>

#include "platform/core/LargeBuffer.h"

namespace mirovan {

QImage makeLargeImage(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // QImage's own stride: whole 32-bit words.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) >> 5) << 2;
    // Dividing by the height tests the total size without overflowing; isEmpty has already
    // excluded a zero height.
    if (bytesPerLine > std::numeric_limits<int>::max() / 2 ||
        bytesPerLine > std::numeric_limits<qsizetype>::max() / size.height())
        return {};
    LargeBuffer* pixels = nullptr;
    try {
        pixels = new LargeBuffer(std::size_t(bytesPerLine) * std::size_t(size.height()));
    } catch (const std::bad_alloc&) {
        return {};
    }
    return QImage(
        pixels->data(), size.width(), size.height(), bytesPerLine, format,
        [](void* buffer) { delete static_cast<LargeBuffer*>(buffer); }, pixels);
}

}  // namespace mirovan
