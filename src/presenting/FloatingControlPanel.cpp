/*
 * Wraps the control bar in a frameless tool window that sizes itself to the bar. Resizing and
 * showing both cut the window's region to the bar's capsule, a drag moves the window, and every
 * move event is passed on to onMoved.
 */
#include "presenting/FloatingControlPanel.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/GlassControlBar.h"

namespace mirovan {

FloatingControlPanel::FloatingControlPanel(AppearanceSettings& appearance, FloatingControlActions actions,
                                           std::function<std::unique_ptr<QWidget>()> settings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      m_surface(currentFloatingSurface()) {
    setWindowTitle(QStringLiteral("Mirovan"));
    prepareFloatingWindow(*this, m_surface);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel takes the bar's own size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_controls = new FloatingControlBar(appearance, std::move(actions), std::move(settings), this);
    layout->addWidget(m_controls);
    adjustSize();
}

void FloatingControlPanel::applyRegion() {
    // Only the bar shows and takes the pointer; the margin around it is the desktop's.
    QPainterPath capsule;
    // The bar's geometry is relative to the control bar widget, so that widget's position is added
    // to reach the panel's coordinates.
    const QRectF bar = QRectF(m_controls->bar().geometry()).translated(m_controls->pos());
    // A radius of half the height makes the ends full half circles.
    capsule.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    setFloatingRegion(*this, m_surface, QRegion(capsule.toFillPolygon().toPolygon()));
}

void FloatingControlPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyRegion();
}

void FloatingControlPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The input region needs the X window, which exists from the first show.
    applyRegion();
}

void FloatingControlPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The callback is optional; an empty one must not be called.
    if (onMoved)
        onMoved();
}

void FloatingControlPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Once the system moves the window, m_dragOffset stays empty and mouseMoveEvent() does
    // nothing.
    if (QWindow* handle = windowHandle(); handle && handle->startSystemMove())
        return;
    // With the panel at (100, 100) and a press at (130, 110) the offset is (30, 10); a pointer at
    // (180, 160) then puts the panel at (150, 150).
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void FloatingControlPanel::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragOffset)
        move(event->globalPosition().toPoint() - *m_dragOffset);
}

void FloatingControlPanel::mouseReleaseEvent(QMouseEvent*) { m_dragOffset.reset(); }

}  // namespace mirovan
