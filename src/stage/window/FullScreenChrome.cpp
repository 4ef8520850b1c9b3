#include "stage/window/FullScreenChrome.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace mirovan {

namespace {

// The pointer is asked for ten times a second: the bars need not follow it any closer, and
// the stage's own widgets keep their pointer events to themselves.
constexpr int kPointerWatchMilliseconds = 100;

}  // namespace

FullScreenChrome::FullScreenChrome(QWidget& window, std::vector<QWidget*> bars) : m_window(&window) {
    for (QWidget* bar : bars)
        if (bar)
            m_bars.push_back({bar, bar->maximumHeight()});
    m_pointerWatch.setInterval(kPointerWatchMilliseconds);
    connect(&m_pointerWatch, &QTimer::timeout, this, [this] { followPointer(); });
}

void FullScreenChrome::setFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    if (fullScreen) {
        m_pointerWatch.start();
        followPointer();
    } else {
        m_pointerWatch.stop();
        showBars(true);
    }
}

void FullScreenChrome::followPointer() {
    if (!m_fullScreen || !m_window)
        return;
    const QPoint pointer = QCursor::pos();
    const QRect window = m_window->geometry();
    const bool atTopEdge = window.contains(pointer) && pointer.y() < window.top() + kRevealEdge;
    bool overBars = false;
    if (m_barsShown) {
        for (const Bar& bar : m_bars)
            if (bar.widget && bar.widget->isVisible() &&
                QRect(bar.widget->mapToGlobal(QPoint(0, 0)), bar.widget->size()).contains(pointer))
                overBars = true;
    }
    // A menu or popover opened from the bars keeps them out.
    const bool popupOpen = m_barsShown && QApplication::activePopupWidget();
    showBars(atTopEdge || overBars || popupOpen);
}

void FullScreenChrome::showBars(bool shown) {
    if (shown == m_barsShown)
        return;
    m_barsShown = shown;
    for (const Bar& bar : m_bars)
        if (bar.widget)
            bar.widget->setMaximumHeight(shown ? bar.maximumHeight : 0);
}

}  // namespace mirovan
