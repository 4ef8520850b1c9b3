#include "media/scene/paint/SrgbGray.h"

#include <cstdint>

#include <QColorSpace>

#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

// Qt takes a picture without a colour space as sRGB. An opaque pixel has the same gray
// with or without its alpha, premultiplied or not.
bool isSrgbRgb32(const QImage& picture) {
    if (picture.isNull())
        return false;
    const QColorSpace space = picture.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        return false;
    const QImage::Format format = picture.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

bool opaqueSrgbGrayRow(const QRgb* pixels, int count, uchar* levels) {
    return pixelKernels().srgbGrayRow(pixels, count, levels);
}

QImage grayscalePicture(const QImage& picture) {
    if (!isSrgbRgb32(picture))
        return picture.convertToFormat(QImage::Format_Grayscale8);
    QImage gray(picture.size(), QImage::Format_Grayscale8);
    if (gray.isNull())
        return gray;
    for (int y = 0; y < picture.height(); ++y)
        if (!opaqueSrgbGrayRow(reinterpret_cast<const QRgb*>(picture.constScanLine(y)), picture.width(),
                               gray.scanLine(y)))
            return picture.convertToFormat(QImage::Format_Grayscale8);
    return gray;
}

}  // namespace mirovan
