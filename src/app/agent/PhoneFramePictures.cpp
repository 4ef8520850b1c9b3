/*
 * Passes phone frames on as raw pixel views, wraps those views as Qt images and encodes images as
 * JPEG. Only the scaling and encoding steps make new pixels.
 */
#include "app/agent/PhoneFramePictures.h"

#include <QBuffer>

namespace mirovan {

PhoneFrame phoneFrameOf(const VideoFrameRef& frame) {
    return {frame, {frame->data(), frame->width(), frame->height(), frame->bytesPerRow(), PixelView::Format::BGRA8}};
}

QImage wrappedImage(const PhoneFrame& frame) {
    const PixelView& p = frame.pixels;
    // The 32-bit formats chosen here ignore the fourth byte, so the picture is opaque whatever
    // that byte holds. RGB32 matches BGRA byte order on little-endian machines.
    const QImage::Format format = p.format == PixelView::Format::Gray8   ? QImage::Format_Grayscale8
                                  : p.format == PixelView::Format::RGBA8 ? QImage::Format_RGBX8888
                                                                         : QImage::Format_RGB32;
    return QImage(p.data, p.width, p.height, p.bytesPerRow, format);
}

std::optional<std::string> encodeJPEG(const QImage& picture, double scale) {
    const int width = static_cast<int>(picture.width() * scale);
    const int height = static_cast<int>(picture.height() * scale);
    // Checked after truncation: 1080 by 2400 at 0.5 gives 540 by 1200, but a side of 3 at 0.3
    // gives 0 and no picture.
    if (picture.isNull() || width <= 0 || height <= 0)
        return std::nullopt;
    const QImage scaled = width == picture.width() && height == picture.height()
                              ? picture
                              : picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "JPEG", 80))
        return std::nullopt;
    return bytes.toStdString();
}

}  // namespace mirovan
