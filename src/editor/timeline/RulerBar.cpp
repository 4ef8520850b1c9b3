/*
 * Paints the ruler in its own x, which is content x minus the scroll offset, and turns pointer
 * positions back into times. It stays in place while the lanes scroll, so every drawn position
 * subtracts the offset and every pointer position adds it. Observers on the scroll offset, hover
 * position, playhead and block drag each trigger a full repaint. The hover position lives in an
 * object passed in from outside, and the mouse handlers here write it as well as paint from it.
 */
#include "editor/timeline/RulerBar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "editor/model/EditorModel.h"
#include "editor/timeline/DragTimeBadge.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/RulerTicks.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineScroll.h"
#include "model/project/edit/TimeText.h"

namespace mirovan {

RulerBar::RulerBar(EditorModel& editor, TimelineScroll& scroll, TimelineHover& hover, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_scroll(scroll), m_hover(hover) {
    // Without tracking, Qt sends moves only while a button is held, and the time under the pointer
    // would not show on a plain hover.
    setMouseTracking(true);
    setFixedHeight(30);
    // The generic parameter lets one lambda observe values of different types; it ignores the
    // value, since painting reads the current state itself.
    auto repaint = [this](const auto&) { update(); };
    m_observers.push_back(scroll.offset.observe(repaint));
    m_observers.push_back(hover.x.observe(repaint));
    m_observers.push_back(observeModel(editor.playhead(), repaint));
    m_observers.push_back(editor.view.isDraggingBlock.observe(repaint));
}

void RulerBar::setScale(const TimelineScale& scale) {
    m_scale = scale;
    update();
}

void RulerBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double offset = m_scroll.offset;
    const double duration = m_editor.outputDuration();
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    for (const RulerTick& tick : rulerTicks(duration, m_scale, offset, width())) {
        if (tick.isMajor) {
            painter.fillRect(QRectF(tick.x, 12, 1, 10), LanePalette::withAlpha(secondary, 0.7));
            painter.setPen(secondary);
            // The text is placed by its baseline, so the ascent is added to put its top 2 points
            // below the ruler's edge.
            painter.drawText(QPointF(tick.x + 3, 2 + painter.fontMetrics().ascent()), QString::fromStdString(tick.label));
        } else {
            painter.fillRect(QRectF(tick.x, 18, 1, 4), LanePalette::withAlpha(secondary, 0.4));
        }
    }
    const QColor accent = palette().color(QPalette::Highlight);
    // The range goes over the ticks but under the playhead and the hover time, which are painted
    // later and stay readable.
    if (m_editor.view.isDraggingBlock) {
        if (auto range = m_editor.timing().selectionRange()) {
            const double x = m_scale.inset + m_scale.pointsPerSecond * range->first - offset;
            painter.fillRect(QRectF(x, 0, (range->second - range->first) * m_scale.pointsPerSecond, height()),
                             LanePalette::withAlpha(accent, 0.14));
            QFont badgeFont = painter.font();
            badgeFont.setPointSizeF(10);
            badgeFont.setWeight(QFont::DemiBold);
            painter.setFont(badgeFont);
            const QString text = dragBadgeText(range->first, range->second);
            // A range that starts left of the visible area keeps its badge 2 points from the left
            // edge, while the tinted range itself scrolls out.
            const QRectF badge(std::max(2.0, x), 0, painter.fontMetrics().horizontalAdvance(text) + 14,
                               painter.fontMetrics().height() + 6);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(LanePalette::withAlpha(Qt::black, 0.75));
            painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, text);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    const double playheadX = m_scale.xForTime(m_editor.playhead()) - offset;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    // The head spans y 12 to 22 and the stem continues from 22 to the bottom, where it meets the
    // playhead line of the lanes at the same x.
    painter.drawRoundedRect(QRectF(playheadX - 5, 12, 10, 10), 2, 2);
    painter.fillRect(QRectF(playheadX - 1, 22, 2, height() - 22), accent);
    if (auto x = m_hover.x.get()) {
        // The hover x is a content position, so it converts to a time without the offset; only the
        // badge's place below subtracts it. Positions before 0 or past the end of the edit show no
        // badge.
        const double t = m_scale.timeForX(*x);
        if (t >= 0 && t <= duration) {
            QFont badgeFont = painter.font();
            badgeFont.setPointSizeF(9);
            badgeFont.setWeight(QFont::DemiBold);
            painter.setFont(badgeFont);
            const QString text = QString::fromStdString(formatTimecode(t));
            const double w = painter.fontMetrics().horizontalAdvance(text) + 10;
            const double h = painter.fontMetrics().height() + 2;
            const QRectF badge(*x - offset - w / 2, 0, w, h);
            painter.setBrush(palette().color(QPalette::Window));
            painter.setPen(QPen(LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.15), 1));
            painter.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), h / 2, h / 2);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(badge, Qt::AlignCenter, text);
        }
    }
}

void RulerBar::scrub(double rulerX) {
    m_isScrubbing = true;
    // Reverses the painting formula: with an offset of 200, an inset of 16 and 50 points per
    // second, a press at 66 gives (66 + 200 - 16) / 50 = 5 s.
    m_editor.playback().scrubTo((rulerX + m_scroll.offset - m_scale.inset) / m_scale.pointsPerSecond);
}

void RulerBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        scrub(event->position().x());
}

void RulerBar::mouseMoveEvent(QMouseEvent* event) {
    // Stored with the offset added, so the value names a place in the content rather than in this
    // widget. It is updated during a scrub too, which keeps the time badge under the pointer.
    m_hover.x = std::optional(event->position().x() + m_scroll.offset.get());
    if (event->buttons() & Qt::LeftButton)
        scrub(event->position().x());
}

void RulerBar::mouseReleaseEvent(QMouseEvent* event) {
    // The flag pairs each end of a scrub with a scrub begun here; releasing another button, or a
    // release without a scrub, leaves playback alone.
    if (event->button() != Qt::LeftButton || !m_isScrubbing)
        return;
    m_isScrubbing = false;
    m_editor.playback().endScrub();
}

void RulerBar::leaveEvent(QEvent*) { m_hover.x = std::nullopt; }

}  // namespace mirovan
