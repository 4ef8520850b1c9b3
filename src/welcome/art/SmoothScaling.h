#pragma once

#include <QImage>
#include <QSizeF>

#include <optional>

namespace mirovan {

// `source`, a premultiplied picture, scaled smoothly to fill `size` from its top-left
// corner on a transparent picture `size` rounded up: pixel for pixel what Qt's raster
// engine lays down for `drawImage(QRectF(QPointF(0, 0), size), source)` with smooth
// scaling, worked out here four pixels at a time instead of by Qt's span fillers, which
// gather every pixel's neighbours one by one and share large pictures with their thread
// pool. Nothing when Qt would go another way: a source in another format, a scale below
// one half across, no scaling at all, or a picture wider than Qt works out in one go.
std::optional<QImage> smoothlyScaled(const QImage& source, QSizeF size);

}  // namespace mirovan
