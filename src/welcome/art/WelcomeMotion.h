#pragma once

#include <span>

namespace mirovan {

// The clock-driven curves of the welcome illustrations. Every moving value of an
// illustration is a function of one time in seconds, so the art loops without state.

// 0 at the start of each period, 1 at its middle and 0 again at its end, eased.
double smoothPulse(double time, double period);

struct Keyframe {
    double time;
    double value;
};
// The value of a track sorted by time, eased between neighbouring keys and held at
// its ends; an empty track gives 0.
double keyframeValue(std::span<const Keyframe> track, double time);

// Where `time` stands in its period, 0…1 also for times before the reference date.
double loopPhase(double time, double period);

// The welcome art's clock: seconds since 00:00:00 UTC on 1 January 2001, so the
// motion does not restart when a page is shown again.
double welcomeClockSeconds();

// A value moving to its target on a spring; a new target starts from where the value
// stands, so a reversal never jumps.
class SpringValue {
public:
    SpringValue(double value, double response, double damping)
        : m_from(value), m_to(value), m_response(response), m_damping(damping) {}

    void setTarget(double target, double now);
    double at(double now) const;
    double target() const { return m_to; }
    bool isMoving(double now) const;

private:
    double m_from, m_to;
    double m_start = 0;
    double m_response, m_damping;
};

}  // namespace mirovan
