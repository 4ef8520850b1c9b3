/*
 * Filters the content widget's mouse and gesture events and turns them into resizing, moving,
 * zooming or a context menu. A left press picks the mode kept in m_drag, mouse moves act on that
 * mode, and the release ends it. Returning true keeps an event from the content; returning false
 * lets the content handle it, as for plain presses on the phone's screen.
 */
#include "presenting/FloatingInteraction.h"

#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWidget>
#include <QWindow>

#include "presenting/FloatingPhoneGeometry.h"

namespace mirovan {

namespace {

Qt::CursorShape resizeCursor(PhoneCorner corner) {
    // The top left and bottom right corners share the diagonal that falls to the right; the other
    // two share the rising one.
    const bool falling = corner == PhoneCorner::topLeft || corner == PhoneCorner::bottomRight;
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

Size sizeOf(const QWidget& widget) { return {double(widget.width()), double(widget.height())}; }

}  // namespace

FloatingInteraction::FloatingInteraction(QWidget& window, QWidget& content, FloatingInteractionDelegate& delegate)
    : m_window(&window), m_content(&content), m_delegate(&delegate) {
    // Without tracking, moves arrive only while a button is held, and the resize cursor could not
    // follow a hovering pointer.
    content.setMouseTracking(true);
    content.installEventFilter(this);
}

FloatingInteraction::~FloatingInteraction() {
    if (m_content)
        m_content->removeEventFilter(this);
}

bool FloatingInteraction::isOnScreen(QPointF at) const {
    const Rect screen = floating::screenRectInWindow(sizeOf(*m_content), m_delegate->metrics());
    // All four edges count as on the screen.
    return at.x() >= screen.minX() && at.x() <= screen.maxX() && at.y() >= screen.minY() && at.y() <= screen.maxY();
}

std::optional<PhoneCorner> FloatingInteraction::cornerAt(QPointF at) const {
    return floating::resizeCorner({at.x(), at.y()}, sizeOf(*m_content), m_delegate->metrics());
}

bool FloatingInteraction::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_content || !m_delegate || !m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.button() == Qt::LeftButton)
            return handleLeftPress(mouse);
        if (mouse.button() == Qt::RightButton)
            return handleRightPress(mouse);
        return false;
    }
    case QEvent::MouseMove: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        const QPointF travel = mouse.globalPosition() - m_pressGlobal;
        if (m_drag == Drag::resizing) {
            // Travel is the whole distance since the press, not the step since the last move, so
            // steps do not add up.
            m_delegate->resize(travel.x(), travel.y());
            return true;
        }
        if (m_drag == Drag::moving) {
            m_window->move(m_windowAtPress + travel.toPoint());
            return true;
        }
        // The cursor is left alone while a button is held, for instance during a drag inside the
        // phone's screen.
        if (mouse.buttons() == Qt::NoButton)
            updateCursor(mouse.position());
        return false;
    }
    case QEvent::MouseButtonRelease:
        // The content gets the release of a press that began no drag here.
        if (m_drag == Drag::none)
            return false;
        if (m_drag == Drag::resizing)
            m_delegate->endResize();
        m_drag = Drag::none;
        return true;
    case QEvent::NativeGesture: {
        auto& gesture = static_cast<QNativeGestureEvent&>(*event);
        if (gesture.gestureType() != Qt::ZoomNativeGesture)
            return false;
        // A gesture value of 0.1 takes a length of 400 to 440, and -0.1 takes it to 360; each
        // event builds on the length reached so far.
        m_delegate->setScreenLength((1 + gesture.value()) * m_delegate->screenLength(), false);
        return true;
    }
    default: return false;
    }
}

bool FloatingInteraction::handleLeftPress(QMouseEvent& event) {
    const QPointF at = event.position();
    m_pressGlobal = event.globalPosition();
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    // With Alt held, both the corner and the screen tests are skipped, so a drag moves the window
    // from anywhere on the content.
    if (!alt) {
        // Corners are tested before the screen, so a point that is in both starts a resize.
        if (const auto corner = cornerAt(at)) {
            m_delegate->beginResize(*corner);
            m_drag = Drag::resizing;
            return true;
        }
        if (isOnScreen(at))
            return false;
    }
    // The window manager moves the window when it can; without one the window follows
    // the pointer itself.
    QWindow* handle = m_window->windowHandle();
    // m_drag is not set on this path, so later moves are not applied a second time here.
    if (handle && handle->startSystemMove())
        return true;
    m_windowAtPress = m_window->pos();
    m_drag = Drag::moving;
    return true;
}

bool FloatingInteraction::handleRightPress(QMouseEvent& event) {
    if (isOnScreen(event.position()))
        return false;
    // Not modal: the menu goes when it closes, and its choices run after that.
    QMenu* menu = m_delegate->contextMenu().release();
    // The menu was released from its owner above, so closing must delete it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event.globalPosition().toPoint());
    return true;
}

void FloatingInteraction::updateCursor(QPointF at) {
    if (const auto corner = cornerAt(at)) {
        m_showsResizeCursor = true;
        m_content->setCursor(resizeCursor(*corner));
    } else if (m_showsResizeCursor) {
        // The arrow is set only after a resize cursor was shown here, so a cursor set by others is
        // not overwritten on each move.
        m_showsResizeCursor = false;
        m_content->setCursor(Qt::ArrowCursor);
    }
}

}  // namespace mirovan
