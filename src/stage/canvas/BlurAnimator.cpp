/*
 * Keeps the target radius and computes the eased value from the time passed to each step.
 */
#include "stage/canvas/BlurAnimator.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

std::optional<double> BlurAnimator::setRadius(double target, double duration, double now) {
    if (target == m_radius)
        return std::nullopt;
    const double old = m_radius;
    m_radius = target;
    // A negative radius means none was set yet.
    if (old < 0 || !(duration > 0)) {
        m_transition.reset();
        return target;
    }
    m_transition = BlurTransition{old, target, now, duration};
    return std::nullopt;
}

double BlurAnimator::step(double now) {
    if (!m_transition)
        return m_radius;
    const BlurTransition t = *m_transition;
    const double progress = std::clamp((now - t.start) / t.duration, 0.0, 1.0);
    // Easing from 0 to 8, halfway through shows 8 - 8 * 0.125 = 7, so most of the change comes
    // early.
    const double shown = t.to + (t.from - t.to) * std::pow(1 - progress, 3);
    if (now >= t.start + t.duration)
        m_transition.reset();
    return shown;
}

}  // namespace mirovan
