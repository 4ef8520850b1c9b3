/*
 * Turns the masks into spans and check moments in output time and paints them as bars and dots.
 * `reload` fills the caches that `paintEvent` reads, so a change to the masks or the scale shows
 * only after a reload. The free-space ghost shares the same list of spans: it is both what gets
 * painted and what a double click is tested against. Mouse events pass their x to the ghost, which
 * seeks or calls `onAdd` through its callbacks.
 */
#include "editor/timeline/MaskCoverageRow.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "editor/model/EditorModel.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/TimelineMap.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {

MaskCoverageRow::MaskCoverageRow(EditorModel& editor, std::function<void(double)> onAdd, QWidget* parent)
    : LaneWidget(parent), m_editor(editor) {
    setMouseTracking(true);
    m_ghost.color = LanePalette::blur();
    m_ghost.blockHeight = 18;
    m_ghost.onAdd = std::move(onAdd);
    m_ghost.onSeek = [&editor](double t) { BlockLanes::seek(editor, t); };
}

void MaskCoverageRow::reload() {
    const TimelineMap map(m_editor.edits().slices);
    m_ghost.occupied.clear();
    m_checks.clear();
    for (const MaskRegion& mask : m_editor.edits().masks) {
        const double s = map.clampedOutputTime(mask.start);
        // The end is never allowed before the start, so a mask whose time is cut out of the edit
        // becomes an empty span instead of a negative one.
        m_ghost.occupied.emplace_back(s, std::max(s, map.clampedOutputTime(mask.end)));
        for (double check : MaskTrack::guessStarts(mask))
            m_checks.push_back(map.clampedOutputTime(check));
    }
    m_ghost.scale = scale();
    m_ghost.duration = m_editor.outputDuration();
}

void MaskCoverageRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_ghost.paint(painter, kHeight, palette());
    painter.setRenderHint(QPainter::Antialiasing);
    const double pps = scale().pointsPerSecond;
    const QColor barColor = LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.14);
    const double ratio = pixelRatioOf(painter);
    // A short span still gets a bar 4 points wide: at 10 points per second, a mask of 0.2 s would
    // take only 2.
    for (const auto& [lower, upper] : m_ghost.occupied) {
        // Whole points keep antialiasing to the rounded ends.
        const QRect bar = snappedToPoints(
            QRectF(lower * pps + scale().inset, kHeight / 2 - 2, std::max(4.0, (upper - lower) * pps), 4));
        painter.drawImage(bar.topLeft(), barPicture(bar.size(), barColor, ratio));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(LanePalette::check());
    for (double t : m_checks)
        painter.drawEllipse(QRectF(t * pps + scale().inset - 3.5, kHeight / 2 - 3.5, 7, 7));
}

const QImage& MaskCoverageRow::barPicture(const QSize& size, const QColor& color, double pixelRatio) {
    // The height is not in the key because the one caller gives its bars the same height; bars of
    // differing heights would need it added.
    const BarKey key{size.width(), color.rgba(), pixelRatio};
    auto found = m_bars.find(key);
    if (found == m_bars.end()) {
        // Enough for every bar width shown at once; a zoom that changes them all starts over.
        if (m_bars.size() >= 64)
            m_bars.clear();
        QImage bar = paintedPicture(size, pixelRatio, [&](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(QPointF(), QSizeF(size)), 2, 2);
        });
        found = m_bars.emplace(key, std::move(bar)).first;
    }
    // The reference points into the map and holds only until a later call clears it, so the caller
    // draws it at once.
    return found->second;
}

void MaskCoverageRow::mouseMoveEvent(QMouseEvent* event) {
    const auto before = m_ghost.ghostRect(kHeight);
    m_ghost.hover(event->position().x());
    const auto after = m_ghost.ghostRect(kHeight);
    // Moves that leave the ghost where it was cost no repaint.
    if (before != after)
        update();
}

void MaskCoverageRow::leaveEvent(QEvent*) {
    m_ghost.leave();
    update();
}

void MaskCoverageRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_ghost.click(event->position().x());
}

void MaskCoverageRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The bars lie over the free space: a double click on a mask's span adds nothing.
    const double t = m_ghost.clampedTime(event->position().x());
    for (const auto& [lower, upper] : m_ghost.occupied) {
        if (lower <= t && t <= upper)
            return;
    }
    m_ghost.doubleClick(event->position().x());
}

}  // namespace mirovan
