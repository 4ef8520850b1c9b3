#pragma once

#include <QImage>
#include <QRect>

namespace mirovan {

// Operations on masks: 8-bit coverages (Format_Alpha8) at the picture's size, 255 where
// they apply. Each is given `covered`, a rectangle holding every covered pixel of its
// mask, works only there and around it, and widens `covered` to hold the result's.

// An 8-bit grey shape (Format_Grayscale8, white inside) as a coverage, byte for byte.
QImage maskToAlpha(const QImage& shape);

// The mask grown by `radius` pixels: every pixel within that distance of an inside pixel
// (128 or more) becomes inside; the others keep their coverage. A radius of zero or less
// leaves it as it is.
QImage dilatedMask(const QImage& mask, double radius, QRect& covered);
// The two ways `dilatedMask` takes, which give the same pixels: through the distance of
// every pixel to the nearest inside one, and (faster for a small radius) through a
// disc-shaped kernel.
QImage dilatedMaskByDistance(const QImage& mask, double radius, QRect& covered);
QImage dilatedMaskByDisc(const QImage& mask, double radius, QRect& covered);

// The mask blurred by a Gaussian of `sigma` pixels; its edges repeat at the picture's.
QImage blurredMask(const QImage& mask, double sigma, QRect& covered);

// A soft edge `radius` wide: the mask grown by the radius, then blurred by half of it.
QImage featheredMask(const QImage& mask, double radius, QRect& covered);

}  // namespace mirovan
