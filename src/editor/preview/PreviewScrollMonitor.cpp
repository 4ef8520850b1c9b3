#include "editor/preview/PreviewScrollMonitor.h"

#include <QCoreApplication>
#include <QWheelEvent>

namespace mirovan {

PreviewScrollMonitor::~PreviewScrollMonitor() { remove(); }

void PreviewScrollMonitor::install(Handler handler) {
    remove();
    m_handler = std::move(handler);
    QCoreApplication::instance()->installEventFilter(this);
}

void PreviewScrollMonitor::remove() {
    if (!m_handler)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_handler = nullptr;
}

bool PreviewScrollMonitor::eventFilter(QObject* watched, QEvent* event) {
    // A declined event is offered again as it travels up the parents of the view under
    // the pointer; the handler answers the same each time.
    if (event->type() == QEvent::Wheel && m_handler)
        return m_handler(*watched, static_cast<QWheelEvent&>(*event));
    return QObject::eventFilter(watched, event);
}

}  // namespace mirovan
