/*
 * Draws short-lived click marks from a list that keeps a start time for each. A shared frame timer
 * asks for repaints while the list has entries, and painting works out each look from the ripple's
 * age alone, so no animation state is stored. A one-shot timer per ripple takes it off the list
 * and stops the frames once the list is empty.
 */
#include "editor/preview/AIRipples.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

namespace mirovan {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AIRipple::Look AIRipple::lookAt(double elapsed) {
    // Clamping holds a ripple painted late at its final look: radius 34, width 1, both opacities
    // 0. Halfway, at 0.225 s, t is 0.5 and e is 0.875, so the radius is 31 and the ring's opacity
    // 0.75.
    const double t = std::clamp(elapsed / kLifetime, 0.0, 1.0);
    const double e = 1 - (1 - t) * (1 - t) * (1 - t);
    return {10 + 24 * e, 1 + 2.5 * (1 - e), 1 - t * t, 0.35 * (1 - e)};
}

AIRipples::AIRipples(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AIRipples::add(QPointF point) {
    const double now = steadySeconds();
    std::erase_if(m_ripples, [now](const AIRipple& ripple) { return now - ripple.started >= AIRipple::kLifetime; });
    const Uuid id = Uuid::random();
    m_ripples.push_back({id, point, now});
    // The 450 ms must match kLifetime. The id finds the ripple again, since its index shifts as
    // older ones go.
    QTimer::singleShot(std::chrono::milliseconds(450), this, [this, id] {
        std::erase_if(m_ripples, [&id](const AIRipple& ripple) { return ripple.id == id; });
        update();
        if (m_ripples.empty())
            m_frames.stop();
    });
    // A running timer is left alone, because restarting it on quick clicks would put off the next
    // frame.
    if (!m_frames.isActive())
        m_frames.start(16, this);
    update();
}

void AIRipples::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_frames.timerId())
        update();
    QWidget::timerEvent(event);
}

void AIRipples::paintEvent(QPaintEvent*) {
    if (m_ripples.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double now = steadySeconds();
    for (const AIRipple& ripple : m_ripples) {
        const AIRipple::Look look = AIRipple::lookAt(now - ripple.started);
        // The ring, stroked inside its edge, over a soft shadow.
        const double r = look.ringRadius;
        // The pen is centred on its path: at radius 10 and width 3.5 the path runs at 8.25, so the
        // outer edge lands on 10.
        const double inset = look.ringWidth / 2;
        const QRectF ring(ripple.point - QPointF(r - inset, r - inset), QSizeF(2 * (r - inset), 2 * (r - inset)));
        painter.setBrush(Qt::NoBrush);
        if (look.ringOpacity > 0) {
            painter.setOpacity(look.ringOpacity * 0.35);
            painter.setPen(QPen(QColor(0, 0, 0), look.ringWidth + 4));
            painter.drawEllipse(ring);
            painter.setOpacity(look.ringOpacity);
            painter.setPen(QPen(Qt::white, look.ringWidth));
            painter.drawEllipse(ring);
        }
        if (look.dotOpacity > 0) {
            painter.setOpacity(look.dotOpacity);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(ripple.point, 10.0, 10.0);
        }
    }
}

}  // namespace mirovan
