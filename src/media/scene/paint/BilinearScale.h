#pragma once

#include <cstdint>
#include <functional>

#include <QImage>

namespace mirovan {

// The part `part` of a premultiplied 32-bit picture scaled to `size`, by bilinear
// interpolation between pixel centres, edges repeated. Meant for enlarging and for
// shrinking to no less than half; much faster than the general smooth transform.
QImage bilinearScaled(const QImage& image, QSize size, const QRect& part);

// Row `index` of a premultiplied 32-bit picture, asked for in nondecreasing order; the
// row stays valid until two later rows have been asked for.
using PictureRows = std::function<const uint32_t*(int index)>;

// bilinearScaled for a shrink (`size` no larger than `sourceSize` either way) of a
// picture read row by row, so that a picture made on the way never exists whole; drawn
// into `target`, a premultiplied 32-bit picture of the part's size.
void bilinearShrink(const PictureRows& rows, QSize sourceSize, QSize size, const QRect& part, QImage& target);

// A coverage (Format_Alpha8) enlarged to `size` the same way.
QImage bilinearScaledCoverage(const QImage& coverage, QSize size);

}  // namespace mirovan
