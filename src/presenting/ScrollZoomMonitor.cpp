#include "presenting/ScrollZoomMonitor.h"

#include <QWheelEvent>

namespace mirovan {
namespace {

// Qt turns Alt + wheel into horizontal scrolling, so the delta is whichever axis moved.
double movedAxis(QPoint delta) { return delta.x() != 0 ? delta.x() : delta.y(); }

}  // namespace

bool ScrollZoomMonitor::handle(QWindow& window, QEvent& event) {
    if (event.type() != QEvent::Wheel || !isMonitored(window))
        return false;
    const auto& wheel = static_cast<QWheelEvent&>(event);
    if (!(wheel.modifiers() & Qt::AltModifier))
        return false;
    const double delta = wheel.pixelDelta().isNull() ? movedAxis(wheel.angleDelta()) / 120.0 * 10
                                                     : movedAxis(wheel.pixelDelta());
    m_handler(1 + delta * 0.01);
    return true;
}

}  // namespace mirovan
