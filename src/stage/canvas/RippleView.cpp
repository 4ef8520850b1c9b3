/*
 * Derives a ripple's size and opacity from one eased progress value, computed afresh from the time
 * since it was shown, so growth and fade stay in step and a paint changes no state.
 */
#include "stage/canvas/RippleView.h"

#include <algorithm>

#include "model/stage/TimingCurve.h"
#include "stage/canvas/IndicatorDisc.h"

namespace mirovan {

double RippleView::progress(double now) const {
    return TimingCurve::easeOut().progress((now - m_shownAt) / expandDuration);
}

// With a pressed size of 0.8 and a `rippleScale` of 2, half the progress gives 0.8 × 1.5 = 1.2.
double RippleView::scale(double now) const {
    return m_metrics.pressedScale * (1 + (m_metrics.rippleScale - 1) * progress(now));
}

double RippleView::opacity(double now) const { return std::clamp(1 - progress(now), 0.0, 1.0); }

void RippleView::paint(QPainter& painter, QPointF centre, const QColor& color, double diameter, double now) const {
    const double alpha = opacity(now);
    if (alpha <= 0)
        return;
    // The whole ripple is scaled, its ring and blur with it.
    const double s = scale(now);
    const IndicatorDisc disc{diameter * s / 2, fillOpacity, m_metrics.strokeWidth * 0.75 * s,
                             m_metrics.strokeOpacity * 0.7, m_metrics.blur * s};
    painter.save();
    // Multiplied in, so an opacity the caller has set still counts.
    painter.setOpacity(painter.opacity() * alpha);
    disc.paint(painter, centre, color);
    painter.restore();
}

}  // namespace mirovan
