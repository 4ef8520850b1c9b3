#pragma once

#include <functional>

#include <QImage>

class QPainter;

namespace mirovan {

// Runs `paint` on horizontal bands of `image` at once, the caller taking one and the
// shared helpers at its priority the others, each band an image over the same memory and
// `top` its first row. Pictures up to 1080p take one band.
void forEachBand(QImage& image, const std::function<void(QImage& band, int top)>& paint);

// Runs `paint` once for each band of up to 64 rows of `area` (in the painter's current
// coordinates), the painter clipped to that band as well. Qt's raster engine hands a
// transformed or scaled fill of 96 rows or more to its thread pool, whose wake-ups cost
// more than the share of the work they take; each pixel is worked out from its own place
// alone, so the bands add up to the whole.
void paintInSingleThreadBands(QPainter& painter, const QRect& area, const std::function<void()>& paint);

}  // namespace mirovan
