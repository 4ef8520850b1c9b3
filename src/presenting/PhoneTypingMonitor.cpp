/*
 * Sorts a window's events while phone typing is active: returning false leaves the event to the
 * window, returning true takes it away.
 */
#include "presenting/PhoneTypingMonitor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace mirovan {

bool PhoneTypingMonitor::handle(QWindow& window, QEvent& event) {
    if (event.type() == QEvent::Wheel || !isMonitored(window) || !m_actions.isActive())
        return false;
    // Releases send nothing because a press is already the whole input; they are still taken, even
    // after a Ctrl press that was left to the window.
    if (event.type() == QEvent::KeyRelease)
        return true;
    const auto& key = static_cast<QKeyEvent&>(event);
    if (key.modifiers() & Qt::ControlModifier) {
        if (key.key() != Qt::Key_V)
            return false;
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        if (!clipboard || !clipboard->hasText())
            return false;
        m_actions.paste(clipboard->text().toStdString());
        return true;
    }
    const QString text = key.text();
    // Keys without text, such as arrows, go out with an empty optional.
    m_actions.sendKey(PhoneKeyInput::forKeyDown(static_cast<Qt::Key>(key.key()),
                                                text.isEmpty() ? std::nullopt : std::optional(text.toStdString()),
                                                false));
    return true;
}

}  // namespace mirovan
