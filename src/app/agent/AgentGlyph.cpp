/*
 * Draws a star into a transparent pixmap, sized in device pixels but drawn in points: side 16 at
 * ratio 2 gives 32 by 32 pixels.
 */
#include "app/agent/AgentGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace mirovan {

QPixmap agentGlyph(int side, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal c = side / 2.0;
    const qreal waist = side * 0.12;
    QPainterPath star;
    star.moveTo(c, 0);
    // Control points near the centre pull the edges inward: for side 100 the first is (62, 38).
    star.quadTo(c + waist, c - waist, side, c);
    star.quadTo(c + waist, c + waist, c, side);
    star.quadTo(c - waist, c + waist, 0, c);
    star.quadTo(c - waist, c - waist, c, 0);
    painter.fillPath(star, color);
    return pixmap;
}

}  // namespace mirovan
