/*
 * Builds the region in which the floating screen takes the pointer, in whole units and in the
 * screen's own coordinates.
 */
#include "presenting/FloatingScreenMask.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRect>

namespace mirovan {

QRegion floatingScreenRegion(const FloatingScreenShape& shape) {
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(shape.screen)), shape.cornerRadius, shape.cornerRadius);
    QRegion region(rounded.toFillPolygon().toPolygon());
    const int reach = shape.reach;
    // A disc wholly off the screen removes nothing.
    for (const QPoint& centre : shape.canvasCorners)
        region -= QRegion(QRect(centre - QPoint(reach, reach), QSize(2 * reach, 2 * reach)), QRegion::Ellipse);
    return region;
}

}  // namespace mirovan
