/*
 * Turns keys in the monitored window into stage actions. Returning false leaves the key to the
 * window; a recognised key returns true for its press, repeats and release alike.
 */
#include "presenting/StageInputMonitor.h"

#include <QKeyEvent>
#include <QWidget>

namespace mirovan {
namespace {

// Takes a focused widget that accepts input-method text as one being typed in; without a focus
// widget the answer is no.
bool isEditingText(const QWidget& window) {
    const QWidget* focus = window.focusWidget();
    return focus && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace

bool StageInputMonitor::handle(QWindow& window, QEvent& event) {
    // Wheel events leave here because the cast below takes the rest to be key events.
    if (event.type() == QEvent::Wheel || !isMonitored(window) || m_actions.isTyping())
        return false;
    const auto& key = static_cast<QKeyEvent&>(event);
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (isEditingText(*monitoredWidget()))
        return false;
    const bool pressed = event.type() == QEvent::KeyPress;
    const bool firstPress = pressed && !key.isAutoRepeat();
    switch (key.key()) {
    case Qt::Key_S:
        if (firstPress)
            m_actions.saveShot();
        return true;
    case Qt::Key_H:
        if (firstPress)
            m_actions.togglePhone();
        return true;
    case Qt::Key_Z:
        // Both kinds of zoom end in the same release, with or without Shift.
        if (!pressed) {
            // X11 sends a release before each auto-repeat press; only the last is real.
            if (!key.isAutoRepeat())
                m_actions.zoomRelease();
        } else if (firstPress) {
            (key.modifiers() & Qt::ShiftModifier) ? m_actions.zoomLockPress() : m_actions.zoomPress();
        }
        return true;
    default:
        return false;
    }
}

}  // namespace mirovan
