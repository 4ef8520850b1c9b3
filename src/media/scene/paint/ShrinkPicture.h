#pragma once

#include <QImage>

namespace mirovan {

// A premultiplied 32-bit picture shrunk to `size`: halved by averaging 2 × 2 blocks while
// it stays at least `size`, then resampled bilinearly. Close to an area average for any
// shrink, at a fraction of the general smooth transform's cost.
QImage shrunkPicture(const QImage& image, QSize size);

// The same drawn into `target`, a premultiplied 32-bit picture of the size wanted, so
// that a caller shrinking picture after picture keeps one buffer.
void shrinkPicture(const QImage& image, QImage& target);

// Each 2 × 2 block of pixels averaged into one (rounding up); an odd last column or row
// is left out.
QImage halvedPicture(const QImage& image);

}  // namespace mirovan
