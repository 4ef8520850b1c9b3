#pragma once

#include <QPointF>
#include <QRect>

class QImage;
class QPainter;

namespace mirovan {

// Drawing the welcome art pixel for pixel. Qt draws an image on whole device pixels,
// unscaled and unclipped or clipped to rectangles, with a plain blend; anything else
// goes through its span fillers, which share large jobs with Qt's own thread pool and
// cost a frame many times as much.

// How many device pixels a point of `painter` covers (the welcome art is never rotated
// or stretched, so one number serves both directions).
double devicePixelsPerPoint(const QPainter& painter);

// Where `point` of the painter's coordinates lands on the device, to 1/64 of a pixel:
// the same place reached through other transforms rounds to the same pixel.
QPointF deviceAt(const QPainter& painter, QPointF point);
// The device pixel nearest to `point` of the painter's coordinates.
QPoint nearestDevicePixel(const QPainter& painter, QPointF point);

// Draws `source` of `image`, made at device resolution, with its top-left corner on the
// device pixel `at`, at the painter's opacity and inside its clip.
void drawOnDevicePixels(QPainter& painter, QPoint at, const QImage& image, const QRect& source);

}  // namespace mirovan
