#pragma once

#include <QColor>
#include <QPainter>

#include "media/scene/paint/PointerPainter.h"

namespace mirovan {

// One tap's ripple: a faint disc with a ring inside its edge that, from the moment it is
// first shown, grows from the pressed size to `rippleScale` times it while it fades out,
// easing out over 0.55 s.
class RippleView {
public:
    static constexpr double expandDuration = 0.55;
    static constexpr double fillOpacity = 0.35;

    RippleView(const TouchStyleMetrics& metrics, double shownAt) : m_metrics(metrics), m_shownAt(shownAt) {}

    // Its size as a fraction of the diameter, and its opacity, at `now`.
    double scale(double now) const;
    double opacity(double now) const;
    bool isExpanded(double now) const { return now >= m_shownAt; }
    bool isAnimating(double now) const { return now < m_shownAt + expandDuration; }
    void paint(QPainter& painter, QPointF centre, const QColor& color, double diameter, double now) const;

private:
    double progress(double now) const;

    TouchStyleMetrics m_metrics;
    double m_shownAt;
};

}  // namespace mirovan
