#pragma once

namespace mirovan {

// A cubic timing curve from (0, 0) to (1, 1) through two control points, as view
// animations use them.
struct TimingCurve {
    double x1, y1, x2, y2;

    // The eased progress at `time` (0…1 of the duration; outside it is clamped).
    double progress(double time) const;

    static constexpr TimingCurve easeInOut() { return {0.42, 0, 0.58, 1}; }
    static constexpr TimingCurve easeOut() { return {0, 0, 0.58, 1}; }
};

}  // namespace mirovan
