/*
 * Gives each press of Escape, auto-repeats included, to the handler and lets every other event
 * pass.
 */
#include "presenting/EscapeKeyMonitor.h"

#include <QKeyEvent>

namespace mirovan {

bool EscapeKeyMonitor::handle(QWindow&, QEvent& event) {
    if (event.type() != QEvent::KeyPress || static_cast<QKeyEvent&>(event).key() != Qt::Key_Escape)
        return false;
    return m_handler();
}

}  // namespace mirovan
