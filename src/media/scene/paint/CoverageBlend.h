#pragma once

#include <QImage>
#include <QPoint>

namespace mirovan {

// Draws the premultiplied `picture` with its top left at `at` onto the premultiplied
// `target`, each pixel first weighted by `coverage` (Format_Alpha8, its top left at
// `coverageAt`; full where it does not reach). The same pixels as cutting the picture
// with QPainter's DestinationIn and drawing it with SourceOver, in one pass and without
// a copy of the picture; fully covered runs are copied.
void drawThroughCoverage(QImage& target, QPoint at, const QImage& picture, const QImage& coverage, QPoint coverageAt);

}  // namespace mirovan
