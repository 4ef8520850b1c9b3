/*
 * Draws the picture over the frame, or a spinner whose angle comes from the clock, so nothing is
 * kept between calls and the caller must repaint to turn it.
 */
#include "editor/preview/PreviewImage.h"

#include <QPainter>

#include <algorithm>
#include <chrono>

namespace mirovan::PreviewImage {

bool paint(QPainter& painter, const std::optional<QImage>& picture, const QRectF& frame) {
    if (!picture || picture->isNull()) {
        painter.fillRect(frame, Qt::black);
        // The picture is on its way: a spinner turning once a second until it comes.
        painter.save();
        painter.setClipping(false);
        painter.setPen(QPen(QColor(255, 255, 255, 160), 3, Qt::SolidLine, Qt::RoundCap));
        const auto turn =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count() %
            1000;
        // Angles grow counter-clockwise in sixteenths of a degree, so the falling start turns the
        // arc clockwise: at 250 ms it has gone from 90 to 0.
        const int start = int(90 - 360 * turn / 1000);
        painter.drawArc(QRectF(frame.center() - QPointF(12, 12), QSizeF(24, 24)), start * 16, -270 * 16);
        painter.restore();
        return true;
    }
    const QSizeF source = picture->size();
    // The larger ratio covers the frame: 1000 × 1000 into 800 × 400 scales by 0.8 to 800 × 800,
    // running 200 over at top and bottom.
    const double scale = std::max(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF drawn = source * scale;
    painter.drawImage(QRectF(frame.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), *picture);
    return false;
}

}  // namespace mirovan::PreviewImage
