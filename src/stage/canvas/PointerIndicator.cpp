#include "stage/canvas/PointerIndicator.h"

#include "stage/canvas/IndicatorDisc.h"

namespace mirovan {

namespace {

constexpr double response = 0.28, damping = 0.75;

}  // namespace

void PointerIndicator::setPressed(bool isPressed, const TouchStyleMetrics& metrics, double now) {
    // The first state is taken as it is; later ones spring there.
    const bool animates = m_isSet;
    m_isSet = true;
    m_metrics = metrics;
    for (SpringGlide* glide : {&m_scale, &m_fill, &m_ring}) {
        glide->response = response;
        glide->damping = damping;
    }
    m_scale.retarget(isPressed ? metrics.pressedScale : metrics.hoverScale, now, animates);
    m_fill.retarget(isPressed ? metrics.pressedFill : metrics.hoverFill, now, animates);
    // The hover circle has no ring.
    m_ring.retarget(isPressed ? metrics.strokeOpacity : 0, now, animates);
}

void PointerIndicator::paint(QPainter& painter, QPointF centre, const QColor& color, double diameter,
                             double now) const {
    // The ring measures the style's width after scaling; the blur is applied after it.
    const IndicatorDisc disc{diameter * m_scale.at(now) / 2, m_fill.at(now), m_metrics.strokeWidth, m_ring.at(now),
                             m_metrics.blur};
    disc.paint(painter, centre, color);
}

bool PointerIndicator::isAnimating(double now) const {
    return m_scale.isMoving(now) || m_fill.isMoving(now) || m_ring.isMoving(now);
}

}  // namespace mirovan
