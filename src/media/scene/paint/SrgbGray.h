#pragma once

#include <QImage>

namespace mirovan {

// Whether `picture` holds 32-bit RGB pixels, with or without alpha, in sRGB (or without a
// colour space, which Qt takes as sRGB): the pictures whose gray is made here rather than
// by Qt when they are opaque.
bool isSrgbRgb32(const QImage& picture);

// The gray levels of `count` opaque sRGB pixels, exactly as Qt's own conversion to
// Format_Grayscale8 gives them (sRGB to linear light, the luminance of Qt's D50 colour
// space, back to sRGB), from lookup tables at a fraction of Qt's cost. False, with the
// levels unfinished, when a pixel is not opaque: Qt's gray of those differs.
bool opaqueSrgbGrayRow(const QRgb* pixels, int count, uchar* levels);

// The picture in 8-bit gray, pixel for pixel what Qt's conversion gives: an opaque sRGB
// picture row by row as above, any other through Qt.
QImage grayscalePicture(const QImage& picture);

}  // namespace mirovan
