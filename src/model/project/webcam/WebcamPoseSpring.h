#pragma once

#include "model/project/webcam/WebcamKeyframe.h"

namespace mirovan {

// A spring's feel: how long it takes to get there and how little it overshoots.
struct SpringTiming {
    double response = 0.5;  // seconds
    double damping = 1;  // fraction of critical damping
};

// A live bubble's pose moving to its latest target on a spring, or jumping there. A new
// target starts from where the pose stands, so a change mid-way never jumps. Times are
// seconds on any steady clock.
class WebcamPoseSpring {
public:
    void jump(const WebcamPose& pose);
    // Does nothing when `target` is the target already.
    void animate(const WebcamPose& target, SpringTiming timing, double now);
    WebcamPose at(double now) const;
    const WebcamPose& target() const { return m_to; }
    bool isMoving(double now) const;

private:
    WebcamPose m_from, m_to;
    SpringTiming m_timing;
    double m_start = 0;
    bool m_moving = false;
};

}  // namespace mirovan
