#pragma once

#include <functional>

#include <QImage>

class QPainter;

namespace mirovan {

// Runs `work(first, end)` over [0, count) split into spans of items at once, the caller
// taking one span and the shared helpers at its priority the others: each item (a row or a
// column) `pixelsEach` pixels, each span at least `pixelsPerSpan` of them, at most one span
// a usable core. Fewer pixels than two spans take one, on the caller alone.
void forEachSpan(int count, qint64 pixelsEach, qint64 pixelsPerSpan,
                 const std::function<void(int first, int end)>& work);
// The pixels a span of a coverage's passes (a byte a pixel, a few operations each) takes at
// least, so that a second thread saves more than its wake-up costs.
constexpr qint64 kCoveragePixelsPerSpan = 512 * 512;
// `work` over spans of `image`'s rows at once, for a pass of a byte a pixel whose rows are
// each worked out from their own place alone, so that the spans add up to one pass.
void forEachCoverageRowSpan(const QImage& image, const std::function<void(int first, int end)>& work);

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
