#include "presenting/FloatingScreenMask.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRect>

#include <algorithm>

namespace mirovan {

QRegion floatingScreenRegion(const FloatingScreenShape& shape) {
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(shape.screen)), shape.cornerRadius, shape.cornerRadius);
    QRegion region(rounded.toFillPolygon().toPolygon());
    const int reach = shape.reach;
    for (const QPoint& centre : shape.canvasCorners)
        region -= QRegion(QRect(centre - QPoint(reach, reach), QSize(2 * reach, 2 * reach)), QRegion::Ellipse);
    return region;
}

const QRegion& FloatingScreenMasks::region(const FloatingScreenShape& shape) {
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.shape == shape; });
    if (kept != m_kept.end()) {
        // Moved to the end, the latest.
        std::rotate(kept, kept + 1, m_kept.end());
        return m_kept.back().region;
    }
    if (m_kept.size() == kKept)
        m_kept.erase(m_kept.begin());
    m_kept.push_back({shape, floatingScreenRegion(shape)});
    return m_kept.back().region;
}

}  // namespace mirovan
