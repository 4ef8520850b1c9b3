/*
 * Tracks hover and a left-button drag on a small square and draws a dot in its middle. Enter,
 * leave and hide go through hoverChanged(), which keeps the override cursor paired, while press,
 * move and release drive a gesture in two stages: pressed first, dragging once the pointer has
 * travelled far enough. Release, hiding, a lost grab and window deactivation all lead to
 * endDrag(), which reports an end only if a drag had begun.
 */
#include "ui/ResizeDot.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

namespace {

constexpr double kOutlineWidth = 1.5;
constexpr double kShadowBlur = 1.5;
constexpr double kShadowOpacity = 0.33;
constexpr double kMinimumDrag = 1;

}  // namespace

ResizeDot::ResizeDot(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    resize(hitSide, hitSide);
}

ResizeDot::~ResizeDot() {
    // The cursor stack stays balanced when the dot goes while under the pointer.
    if (m_isHovered)
        QGuiApplication::restoreOverrideCursor();
}

// Takes the centre in the parent's coordinates and rounds the top-left corner to whole points: a
// centre of (100.5, 50) gives 86.5 and 36, so the square moves to (87, 36).
void ResizeDot::placeAt(QPointF centre) {
    move(int(std::lround(centre.x() - hitSide / 2.0)), int(std::lround(centre.y() - hitSide / 2.0)));
}

void ResizeDot::setDotVisible(bool visible) {
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    update();
}

void ResizeDot::hoverChanged(bool hovering) {
    // Qt's override cursors form a stack, so a repeated state must not push or pop a second time;
    // hideEvent() may report a leave that leaveEvent() has already reported.
    if (hovering == m_isHovered)
        return;
    m_isHovered = hovering;
    if (onHover)
        onHover(hovering);
    if (hovering)
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void ResizeDot::paint(QPainter& painter, QPointF centre, const QColor& accent) {
    // The shadow: the circle in black, blurred, with no offset; the same for every dot.
    static const QImage shadow = [] {
        QImage image(hitSide, hitSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter shadowPainter(&image);
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        shadowPainter.setPen(Qt::NoPen);
        shadowPainter.setBrush(QColor::fromRgbF(0, 0, 0, float(kShadowOpacity)));
        // A radius of 6 in a 28-point square leaves 8 points on each side for the blur to spread.
        shadowPainter.drawEllipse(QPointF(hitSide / 2.0, hitSide / 2.0), dotDiameter / 2, dotDiameter / 2);
        shadowPainter.end();
        gaussianBlur(image, kShadowBlur);
        return image;
    }();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(centre - QPointF(hitSide / 2.0, hitSide / 2.0), shadow);
    // The pen straddles the circle's edge, so the white ring runs from radius 5.25 to 6.75.
    painter.setPen(QPen(Qt::white, kOutlineWidth));
    painter.setBrush(accent);
    painter.drawEllipse(centre, dotDiameter / 2, dotDiameter / 2);
    painter.restore();
}

void ResizeDot::paintEvent(QPaintEvent*) {
    if (!m_isVisible)
        return;
    QPainter painter(this);
    paint(painter, QPointF(width() / 2.0, height() / 2.0), palette().color(QPalette::Highlight));
}

void ResizeDot::enterEvent(QEnterEvent* event) {
    hoverChanged(true);
    QWidget::enterEvent(event);
}

void ResizeDot::leaveEvent(QEvent* event) {
    hoverChanged(false);
    QWidget::leaveEvent(event);
}

void ResizeDot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endDrag();
    hoverChanged(false);
}

bool ResizeDot::event(QEvent* event) {
    // A release that never comes: the window lost the pointer's grab or its focus.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        endDrag();
    return QWidget::event(event);
}

void ResizeDot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_isPressed = true;
    m_isDragging = false;
    m_pressGlobal = event->globalPosition();
}

void ResizeDot::mouseMoveEvent(QMouseEvent* event) {
    if (!m_isPressed)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    // Global positions keep the travel right even if the owner moves the dot during the drag.
    const QPointF translation = event->globalPosition() - m_pressGlobal;
    // Travel of (0.6, 0.6) is about 0.85 and still waits; once dragging, moves back toward the
    // press point are reported too.
    if (!m_isDragging && std::hypot(translation.x(), translation.y()) < kMinimumDrag)
        return;
    m_isDragging = true;
    if (onDragChanged)
        onDragChanged(translation);
}

void ResizeDot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        endDrag();
}

void ResizeDot::endDrag() {
    // The state is cleared before the callback, so a nested or second call finds no drag and
    // onDragEnded runs once per drag.
    const bool dragged = m_isDragging;
    m_isPressed = m_isDragging = false;
    if (dragged && onDragEnded)
        onDragEnded();
}

}  // namespace mirovan
