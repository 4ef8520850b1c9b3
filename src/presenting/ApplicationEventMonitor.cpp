/*
 * Filters key and wheel events at the application object and offers those addressed to a QWindow
 * to the subclass's handle. Without an application object at construction the monitor stays
 * uninstalled and sees nothing.
 */
#include "presenting/ApplicationEventMonitor.h"

#include <QApplication>
#include <QWindow>

namespace mirovan {

ApplicationEventMonitor::ApplicationEventMonitor() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_installed = true;
    }
}

ApplicationEventMonitor::~ApplicationEventMonitor() { stop(); }

void ApplicationEventMonitor::stop() {
    if (!m_installed)
        return;
    // The application may already be gone when a monitor is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    m_installed = false;
}

bool ApplicationEventMonitor::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the application passes here: the type is the cheapest test.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    // Lets through only QWindow objects, which the cast below relies on.
    if (!watched->isWindowType())
        return false;
    return handle(*static_cast<QWindow*>(watched), *event);
}

bool WindowEventMonitor::isMonitored(const QWindow& window) const {
    // The handle is null until the widget has a native window, so nothing matches before then.
    return m_window && m_window->window()->windowHandle() == &window;
}

}  // namespace mirovan
