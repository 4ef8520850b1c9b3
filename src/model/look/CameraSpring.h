#pragma once

#include <array>

namespace mirovan {

using SpringVector = std::array<double, 3>;

// The stage camera's critically damped spring over (focus x, focus y, zoom). Its owner
// keeps the state and steps it once per frame.
struct CameraSpring {
    SpringVector position{0.5, 0.5, 1};
    SpringVector velocity{0, 0, 0};

    // Advances toward the target in fixed sub-steps of at most 1/240 s; a step longer
    // than 0.1 s counts as 0.1 s. Lands exactly on the target once settled.
    void step(double targetX, double targetY, double targetZoom, double dt, double response);
    bool isSettled(double targetX, double targetY, double targetZoom) const;

    friend bool operator==(const CameraSpring&, const CameraSpring&) = default;
};

// The phone placement spring over (offset x, offset y, scale): response 0.5 s, damping
// fraction 0.88.
struct PhoneSpring {
    SpringVector position{0, 0, 1};
    SpringVector velocity{0, 0, 0};

    void step(double targetScale, double targetOffsetX, double targetOffsetY, double dt);
    bool isSettled(double targetScale, double targetOffsetX, double targetOffsetY) const;

    friend bool operator==(const PhoneSpring&, const PhoneSpring&) = default;
};

// Progress of a spring released at t = 0 toward 1 (may overshoot), for a response in
// seconds and a damping fraction.
double springProgress(double t, double response, double damping);

}  // namespace mirovan
