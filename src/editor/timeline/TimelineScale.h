#pragma once

namespace mirovan {

// Edited time on the timeline's x axis: t lies at x = t × pointsPerSecond + inset in the
// lane canvas. No clamping; callers clamp where they need to.
struct TimelineScale {
    static constexpr double kInset = 12;

    double pointsPerSecond = 1;
    double inset = kInset;

    double xForTime(double t) const { return inset + t * pointsPerSecond; }
    double timeForX(double x) const { return (x - inset) / pointsPerSecond; }
    double widthForDuration(double d) const { return d * pointsPerSecond; }

    friend bool operator==(const TimelineScale&, const TimelineScale&) = default;
};

}  // namespace mirovan
