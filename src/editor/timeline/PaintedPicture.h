#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include <QImage>
#include <QRect>
#include <QPainter>
#include <QSize>

namespace mirovan {

// A transparent picture `size` points large at `pixelRatio`, drawn by `draw` in points.
// Lanes keep such pictures of their small repeated marks and copy them to whole points:
// a copy costs a fraction of drawing the mark antialiased again.
inline QImage paintedPicture(QSize size, double pixelRatio, const std::function<void(QPainter&)>& draw) {
    QImage picture(QSize(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    draw(painter);
    return picture;
}

// `rect` with its edges moved to the nearest whole points: antialiased shapes there
// take the painter's fast path, and copies of pictures land on whole pixels.
inline QRect snappedToPoints(const QRectF& rect) {
    const int left = int(std::lround(rect.left()));
    const int top = int(std::lround(rect.top()));
    return {left, top, std::max(1, int(std::lround(rect.right())) - left),
            std::max(1, int(std::lround(rect.bottom())) - top)};
}

// The pixel ratio of what `painter` draws on.
inline double pixelRatioOf(const QPainter& painter) {
    return painter.device() ? painter.device()->devicePixelRatioF() : 1;
}

}  // namespace mirovan
