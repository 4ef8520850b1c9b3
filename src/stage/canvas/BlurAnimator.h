#pragma once

#include <optional>

namespace mirovan {

// Eases a blur radius to a new value with a cubic ease-out. The view applies
// `radiusAt(now)` on each display refresh while `isEasing()`; times are seconds of a
// monotonic clock.
class BlurAnimator {
public:
    // Returns the radius to apply at once, or nothing when an easing starts (or nothing
    // changes). The first request is never eased.
    std::optional<double> setRadius(double target, double duration, double now);
    // The radius shown at `now`; ends the easing once its time is over.
    double step(double now);
    bool isEasing() const { return m_transition.has_value(); }
    double radius() const { return m_radius; }

    // Radii at or below this mean no blur at all.
    static constexpr double noBlur = 0.01;

private:
    struct BlurTransition {
        double from, to, start, duration;
    };
    double m_radius = -1;
    std::optional<BlurTransition> m_transition;
};

}  // namespace mirovan
