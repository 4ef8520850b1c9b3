#pragma once

#include <QImage>

namespace mirovan {

// The part `part` of a premultiplied 32-bit picture scaled to `size`, by bilinear
// interpolation between pixel centres, edges repeated. Meant for enlarging and for
// shrinking to no less than half; much faster than the general smooth transform.
QImage bilinearScaled(const QImage& image, QSize size, const QRect& part);

// A coverage (Format_Alpha8) enlarged to `size` the same way.
QImage bilinearScaledCoverage(const QImage& coverage, QSize size);

}  // namespace mirovan
