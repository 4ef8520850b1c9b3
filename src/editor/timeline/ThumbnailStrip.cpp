/*
 * Paints a clip slice as a row of equally wide thumbnail tiles, visiting only those that touch the
 * scroll window. Tiles start at multiples of their width from the strip's left edge, so scrolling
 * does not shift them, and each shows the recording at its own middle.
 */
#include "editor/timeline/ThumbnailStrip.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "editor/timeline/TimelineMedia.h"
#include "editor/timeline/WindowedCanvas.h"

namespace mirovan {

void paintThumbnailStrip(QPainter& painter, TimelineMedia& media, const ClipSlice& slice, double pointsPerSecond,
                         const XRange& window, const QRectF& rect) {
    if (media.thumbnails().empty())
        return;
    const auto visible = windowedRange(window, rect.left(), rect.width());
    if (!visible)
        return;
    const QImage& first = media.thumbnails().begin()->second;
    const double aspect = first.width() / std::max(1.0, double(first.height()));
    const double h = rect.height();
    // At height 36 a 16:9 frame gives tiles 64 wide. A 9:16 frame gives a 36 by 36 tile with the
    // picture drawn 36 by 64, centred and clipped.
    const double w = std::max(1.0, aspect) * h;
    const QSizeF draw(std::max(w, h * aspect), std::max(h, w / aspect));
    const QSize drawPixels(std::max(1, int(std::lround(draw.width()))), std::max(1, int(std::lround(draw.height()))));
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (double x = std::floor(visible->lower / w) * w; x < visible->upper; x += w) {
        // At 10 points a second and speed 2, a tile centred 50 points in shows 10 s after the
        // slice's start. The last tile's middle may lie past the slice, hence the limit.
        const double t = std::min(slice.end, slice.start + (x + w / 2) / pointsPerSecond * slice.speed);
        const int index = std::clamp(static_cast<int>(t / media.thumbnailStep()), 0, media.thumbnailCount() - 1);
        const QImage* image = media.tile(index, drawPixels);
        if (!image)
            break;
        const QRectF tile(rect.left() + x, rect.top(), w, h);
        painter.save();
        painter.setClipRect(tile, Qt::IntersectClip);
        painter.drawImage(QPointF(tile.center().x() - drawPixels.width() / 2.0, tile.center().y() - drawPixels.height() / 2.0),
                          *image);
        painter.restore();
    }
    painter.restore();
}

}  // namespace mirovan
