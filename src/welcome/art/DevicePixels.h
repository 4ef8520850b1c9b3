#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <utility>

class QImage;
class QPainter;
class QRegion;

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

// The picture `painter` paints on, when pixels can be laid on it straight as Qt would lay
// them: a 32-bit premultiplied or opaque image, painted over.
QImage* pixelTarget(const QPainter& painter);
// The device pixels of `pixels` inside the painter's clip, taken as the rectangle around
// it, and inside its system clip.
QRegion pixelsInsideClip(const QPainter& painter, const QRect& pixels);

// The device pixels lying wholly inside a rectangle with rounded corners, in device
// coordinates: those an opaque shape of that outline hides whatever lies under it.
struct RoundedPixels {
    QRectF rect;
    double radius = 0;

    // The columns of device row `y` inside, as first and last (first > last when none).
    std::pair<int, int> columns(int y) const;
};

// Draws `source` of `image`, made at device resolution, with its top-left corner on the
// device pixel `at`, at the painter's opacity and inside its clip.
void drawOnDevicePixels(QPainter& painter, QPoint at, const QImage& image, const QRect& source);

}  // namespace mirovan
