/*
 * Listens to the stage window through an event filter and, for moves between screens, through a
 * signal of its native window. The filter always returns false, so the window still handles its
 * events. stop cuts both routes and clears the delegate, and may be called again.
 */
#include "presenting/StageWindowObserver.h"

#include <QEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace mirovan {

StageWindowObserver::StageWindowObserver(QWidget& window, StageWindowObserverDelegate& delegate)
    : m_window(&window), m_delegate(&delegate) {
    window.installEventFilter(this);
    // Covers a window that was already shown; otherwise the Show event tries again, and
    // m_screenWatch prevents a second connection.
    watchScreen();
}

StageWindowObserver::~StageWindowObserver() { stop(); }

void StageWindowObserver::stop() {
    if (m_window)
        m_window->removeEventFilter(this);
    QObject::disconnect(m_screenWatch);
    m_delegate = nullptr;
}

void StageWindowObserver::watchScreen() {
    // The native window exists only once the widget was shown.
    if (m_screenWatch || !m_window || !m_window->windowHandle())
        return;
    m_screenWatch = connect(m_window->windowHandle(), &QWindow::screenChanged, this, [this] {
        if (m_delegate)
            m_delegate->stageWindowDidChangeScreen();
    });
}

bool StageWindowObserver::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || !m_delegate)
        return false;
    switch (event->type()) {
    case QEvent::Show: watchScreen(); break;
    case QEvent::Close: m_delegate->stageWindowWillClose(); break;
    case QEvent::WindowActivate: m_delegate->stageWindowDidBecomeKey(); break;
    case QEvent::WindowStateChange: {
        // The window already holds its new state here, so the old one comes from the event.
        // Comparing them leaves out changes that keep the full-screen bit.
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen;
        const bool is = m_window->windowState() & Qt::WindowFullScreen;
        if (!was && is)
            m_delegate->stageWindowWillEnterFullScreen();
        else if (was && !is)
            m_delegate->stageWindowDidExitFullScreen();
        break;
    }
    default: break;
    }
    return false;
}

}  // namespace mirovan
