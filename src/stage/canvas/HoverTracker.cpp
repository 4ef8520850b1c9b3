/*
 * Turns a host's mouse events, and looks at the cursor's position on request, into enter, move and
 * leave reports. eventFilter() and refresh() both test the point against area() and then call
 * enter() or leave(), which keep m_isInside and m_lastReported and call onMove. The hidden cursor
 * depends on m_hidesCursor and m_isInside together, so updateCursorVisibility() runs when either
 * changes.
 */
#include "stage/canvas/HoverTracker.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>

#include <cmath>

namespace mirovan {

namespace {

// A still mouse is reported once; the look again reports only real moves.
constexpr double minimumMove = 0.5;

}  // namespace

// Without mouse tracking Qt sends moves only while a button is held, and eventFilter() passes over
// those.
HoverTracker::HoverTracker(QWidget& host) : QObject(&host), m_host(&host) {
    host.setMouseTracking(true);
    host.installEventFilter(this);
}

HoverTracker::~HoverTracker() {
    // The cursor this tracker hid comes back with it.
    if (m_isCursorHidden)
        QGuiApplication::restoreOverrideCursor();
    onMove = nullptr;
}

QRectF HoverTracker::area() const {
    if (!m_area.isEmpty() || !m_host)
        return m_area;
    return QRectF(m_host->rect());
}

void HoverTracker::setArea(QRectF area) { m_area = area; }

void HoverTracker::setHidesCursor(bool hides) {
    m_hidesCursor = hides;
    updateCursorVisibility();
}

// Qt keeps override cursors on a stack. m_isCursorHidden pairs each push with one pop, however
// often this runs.
void HoverTracker::updateCursorVisibility() {
    // Hidden over everything, resize cursors included, as long as the mouse is inside.
    if (m_hidesCursor && m_isInside && !m_isCursorHidden) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        m_isCursorHidden = true;
    } else if (m_isCursorHidden && !(m_hidesCursor && m_isInside)) {
        QGuiApplication::restoreOverrideCursor();
        m_isCursorHidden = false;
    }
}

// With the area's corner at (100, 50), the host point (130, 70) gives the local point (30, 20).
HoverSample HoverTracker::sampleAt(QPointF inHost) const {
    HoverSample sample{inHost - area().topLeft(), std::nullopt};
    if (const QWidget* window = m_host ? m_host->window() : nullptr)
        sample.window = m_host->mapTo(window, inHost);
    return sample;
}

void HoverTracker::enter(QPointF inHost) {
    if (!m_isInside) {
        m_isInside = true;
        updateCursorVisibility();
    }
    const HoverSample sample = sampleAt(inHost);
    m_lastReported = sample.local;
    if (onMove)
        onMove(sample);
}

// Does nothing when already outside, so a Leave followed by a Hide is reported once.
void HoverTracker::leave() {
    if (!m_isInside)
        return;
    m_isInside = false;
    m_lastReported.reset();
    if (onMove)
        onMove(std::nullopt);
    updateCursorVisibility();
}

void HoverTracker::refresh() {
    if (!m_host || !m_host->isVisible())
        return;
    const QPointF inHost = m_host->mapFromGlobal(QCursor::pos().toPointF());
    // The position alone isn't enough, as another window may lie over the area.
    const bool inside = m_host->underMouse() && area().contains(inHost);
    if (!inside) {
        leave();
        return;
    }
    const QPointF local = inHost - area().topLeft();
    // A move of (0.3, 0.3) is about 0.42 long and is dropped; (0.4, 0.4) is about 0.57 and is
    // reported.
    if (m_isInside && m_lastReported &&
        std::hypot(local.x() - m_lastReported->x(), local.y() - m_lastReported->y()) < minimumMove)
        return;
    enter(inHost);
}

bool HoverTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_host)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        // A drag is a press moving, not a hover.
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            break;
        [[fallthrough]];
    case QEvent::Enter: {
        const QPointF at = event->type() == QEvent::Enter ? static_cast<QEnterEvent*>(event)->position()
                                                          : static_cast<QMouseEvent*>(event)->position();
        // Every move inside is reported, small ones too.
        if (area().contains(at))
            enter(at);
        else
            leave();
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide: leave(); break;
    default: break;
    }
    // False lets the event go on to the host.
    return false;
}

}  // namespace mirovan
