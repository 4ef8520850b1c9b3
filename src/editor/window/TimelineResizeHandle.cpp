#include "editor/window/TimelineResizeHandle.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace mirovan {

TimelineResizeHandle::TimelineResizeHandle(std::function<void(double)> onResize, std::function<void()> onReset,
                                           QWidget* parent)
    : QWidget(parent), m_onResize(std::move(onResize)), m_onReset(std::move(onReset)) {
    setFixedHeight(8);
    setCursor(Qt::SizeVerCursor);
    setToolTip(QStringLiteral("Drag to resize the timeline. Double-click to fit it."));
}

void TimelineResizeHandle::setHeightRange(double height, double lower, double upper) {
    m_height = height;
    m_lower = lower;
    m_upper = upper;
}

void TimelineResizeHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor grip = palette().color(QPalette::Mid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grip);
    painter.drawRoundedRect(QRectF(width() / 2.0 - 18, height() / 2.0 - 1.5, 36, 3), 1.5, 1.5);
}

void TimelineResizeHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragStart = std::pair(m_height, event->globalPosition().y());
}

void TimelineResizeHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragStart)
        return;
    const double wanted = m_dragStart->first - (event->globalPosition().y() - m_dragStart->second);
    m_onResize(std::clamp(wanted, m_lower, std::max(m_lower, m_upper)));
}

void TimelineResizeHandle::mouseReleaseEvent(QMouseEvent*) { m_dragStart.reset(); }

void TimelineResizeHandle::mouseDoubleClickEvent(QMouseEvent*) {
    m_dragStart.reset();
    m_onReset();
}

}  // namespace mirovan
