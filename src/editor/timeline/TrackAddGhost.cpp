/*
 * Decides where a lane offers to add a block and draws that offer. The holding lane sets the
 * public fields and reports the pointer through hover and leave; ghostTime turns these into a
 * time, ghostRect into a rectangle, and paint draws it. Clicks use their own x, not the hovered
 * time.
 */
#include "editor/timeline/TrackAddGhost.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

#include "editor/timeline/BlockPainting.h"

namespace mirovan {

std::optional<double> TrackAddGhost::ghostTime() const {
    if (!m_hoverTime || isSuppressed || !onAdd)
        return std::nullopt;
    const double t = std::min(duration, std::max(0.0, *m_hoverTime));
    // Only the ghost's start is tested: it may reach over a block starting soon after.
    for (const auto& [from, to] : occupied) {
        // Both ends count as occupied: with a block at 2…5, a pointer at 5 gives no ghost and one
        // at 5.1 does.
        if (from <= t && t <= to)
            return std::nullopt;
    }
    return t;
}

std::optional<QRectF> TrackAddGhost::ghostRect(double laneHeight) const {
    const auto t = ghostTime();
    if (!t)
        return std::nullopt;
    // Centred in the lane: a height of 40 with blocks of 32 leaves 4 above. At 50 points per
    // second the ghost is 100 wide.
    return QRectF(scale.xForTime(*t), (laneHeight - blockHeight) / 2, 2 * scale.pointsPerSecond, blockHeight);
}

double TrackAddGhost::clampedTime(double x) const { return std::min(duration, std::max(0.0, scale.timeForX(x))); }

void TrackAddGhost::click(double x) const {
    // A copy: seeking may rebuild the lane that holds this ghost.
    if (auto seek = onSeek)
        seek(clampedTime(x));
}

void TrackAddGhost::doubleClick(double x) const {
    if (auto add = onAdd)
        add(clampedTime(x));
}

void TrackAddGhost::paint(QPainter& painter, double laneHeight, const QPalette& palette) const {
    // A hovered lane drops the title even while the ghost is suppressed, so the two are not drawn
    // over each other.
    if (occupied.empty() && !m_hoverTime && !emptyTitle.isEmpty()) {
        painter.save();
        QFont font = painter.font();
        font.setPointSizeF(10);
        painter.setFont(font);
        painter.setPen(palette.color(QPalette::PlaceholderText));
        painter.drawText(QRectF(scale.inset + 8, 0, painter.device()->width(), laneHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, emptyTitle);
        painter.restore();
    }
    if (const auto rect = ghostRect(laneHeight))
        BlockPainting::paintAddGhost(painter, *rect, color);
}

}  // namespace mirovan
