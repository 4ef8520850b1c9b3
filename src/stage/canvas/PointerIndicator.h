#pragma once

#include <QColor>
#include <QPainter>

#include "media/scene/paint/PointerPainter.h"
#include "model/stage/SpringGlide.h"

namespace mirovan {

// The hover or press circle of the touch indicators over the phone: filled at the style's
// hover or pressed opacity, ringed inside its edge when pressed, scaled by the style's
// hover or pressed size and blurred by its blur. Pressing and releasing spring the fill,
// ring and size (response 0.28 s, damping 0.75); the diameter itself is not animated.
class PointerIndicator {
public:
    void setPressed(bool isPressed, const TouchStyleMetrics& metrics, double now);
    // Draws the circle centred on `centre`; the painter's device sets the pixel ratio.
    void paint(QPainter& painter, QPointF centre, const QColor& color, double diameter, double now) const;
    bool isAnimating(double now) const;

    double scale(double now) const { return m_scale.at(now); }

private:
    TouchStyleMetrics m_metrics;
    bool m_isSet = false;
    SpringGlide m_scale, m_fill, m_ring;
};

}  // namespace mirovan
