#pragma once

#include <QRectF>

#include "editor/timeline/TimelineScroll.h"
#include "model/project/edit/ClipSlice.h"

class QPainter;

namespace mirovan {

class TimelineMedia;

// The filmstrip of a clip slice: tiles of the recording's thumbnails across `rect`
// (lane-canvas coordinates), drawn only inside the scroll window. Tiles are as wide as a
// thumbnail at the strip's height (square for portrait frames) and cropped to fill.
void paintThumbnailStrip(QPainter& painter, TimelineMedia& media, const ClipSlice& slice, double pointsPerSecond,
                         const XRange& window, const QRectF& rect);

}  // namespace mirovan
