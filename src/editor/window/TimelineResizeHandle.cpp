/*
 * Turns pointer movement on a thin strip into requested timeline heights. A press records where
 * the pointer is, the first real movement fixes the starting height, and later moves report
 * heights measured from that start until the release clears both. The strip does not change its
 * own stored height while dragging; that comes only from setHeightRange.
 */
#include "editor/window/TimelineResizeHandle.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mirovan {

TimelineResizeHandle::TimelineResizeHandle(std::function<void(double)> onResize, std::function<void()> onReset,
                                           QWidget* parent)
    : QWidget(parent), m_onResize(std::move(onResize)), m_onReset(std::move(onReset)) {
    setFixedHeight(kHeight);
    setCursor(Qt::SizeVerCursor);
    setToolTip(QStringLiteral("Drag to resize the timeline. Double-click to fit all tracks."));
}

void TimelineResizeHandle::setHeightRange(double height, double lower, double upper) {
    m_height = height;
    m_lower = lower;
    m_upper = upper;
}

void TimelineResizeHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A divider across, and the grip over its middle.
    painter.fillRect(QRectF(0, height() / 2.0 - 0.5, width(), 1), palette().color(QPalette::Mid));
    if (!showsGrip())
        return;
    QColor grip = palette().color(QPalette::PlaceholderText);
    grip.setAlphaF(0.6f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grip);
    painter.drawRoundedRect(QRectF(width() / 2.0 - 18, height() / 2.0 - 2, 36, 4), 2, 2);
}

void TimelineResizeHandle::enterEvent(QEnterEvent*) {
    m_isHovering = true;
    update();
}

void TimelineResizeHandle::leaveEvent(QEvent*) {
    m_isHovering = false;
    update();
}

void TimelineResizeHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressY = event->globalPosition().y();
}

void TimelineResizeHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressY)
        return;
    // Global, because the strip itself can move as the timeline is resized, which would shift
    // local coordinates.
    const double y = event->globalPosition().y();
    if (!m_dragStart) {
        if (std::abs(y - *m_pressY) < 1)
            return;
        // Starts from the press position, so the movement that crossed the threshold counts too.
        m_dragStart = std::pair(m_height, *m_pressY);
        update();
    }
    // From height 200 pressed at y 500, moving up to 460 asks for 200 - (460 - 500) = 240.
    const double wanted = m_dragStart->first - (y - m_dragStart->second);
    // std::clamp needs ordered bounds; an upper limit below the lower one yields the lower.
    m_onResize(std::clamp(wanted, m_lower, std::max(m_lower, m_upper)));
}

void TimelineResizeHandle::mouseReleaseEvent(QMouseEvent*) {
    m_pressY.reset();
    m_dragStart.reset();
    update();
}

void TimelineResizeHandle::mouseDoubleClickEvent(QMouseEvent*) {
    m_pressY.reset();
    m_dragStart.reset();
    m_onReset();
}

}  // namespace mirovan
