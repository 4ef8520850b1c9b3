#include "presenting/FloatingWindowOutline.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRectF>

#include <algorithm>

#include "presenting/FloatingPhoneGeometry.h"

namespace mirovan {

QRegion floatingWindowRegion(const FloatingWindowOutline& outline) {
    // The surface the view draws for this size, placed as the view places it.
    const QRectF canvas(QPointF(floating::kMargin, floating::kMargin),
                        outline.size - QSizeF(2 * floating::kMargin, 2 * floating::kMargin));
    const QRectF surface = canvas.adjusted(-16, -16, 16, 16);
    const double radius = std::min(canvas.width(), canvas.height()) * 0.14 + 16;
    QPainterPath rounded;
    rounded.addRoundedRect(surface, radius, radius);
    return QRegion(rounded.toFillPolygon().toPolygon());
}

}  // namespace mirovan
