#pragma once

#include <QImage>

namespace mirovan {

// Blurs a premultiplied 32-bit image in place with three box passes each way, which
// come within a few percent of a Gaussian of `sigma` pixels; pixels beyond the edges
// repeat the edge. Large blurs run on a smaller copy and are scaled back.
void gaussianBlur(QImage& image, double sigma);

// The part `area` of `image` blurred as above, without blurring or enlarging the rest.
QImage gaussianBlurred(const QImage& image, double sigma, const QRect& area);

// The same blur of a coverage (Format_Alpha8) in place.
void gaussianBlurCoverage(QImage& coverage, double sigma);

}  // namespace mirovan
