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

// How often a shrink from `source` to `size` halves the picture before it resamples it.
int halvingsToward(QSize source, QSize size);

// The same drawn into `target`, a premultiplied 32-bit picture of half the size. Shrinking
// the result gives exactly the shrink of `image` to any size that `image` halves toward.
void halvePicture(const QImage& image, QImage& target);

}  // namespace mirovan
