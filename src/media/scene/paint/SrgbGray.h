#pragma once

#include <QImage>

namespace mirovan {

// The picture in 8-bit gray, pixel for pixel what Qt's own conversion to
// Format_Grayscale8 gives (sRGB to linear light, the luminance of Qt's D50 colour space,
// back to sRGB). An opaque 32-bit RGB picture in sRGB is converted here from lookup
// tables, several times faster than Qt; any other picture goes through Qt.
QImage grayscalePicture(const QImage& picture);

}  // namespace mirovan
