#pragma once

#include <optional>

#include "platform/core/Geometry.h"

namespace mirovan {

// How the stage pointer's dot moves between the pointer's states: it glides to a new
// place on a spring (unless it jumped or smoothing is off), dips to 80 % when a press
// begins and springs back, fades out in 0.35 s when it rests and back in within 0.12 s,
// and eases its stretch along the motion. Times in seconds.
class PointerDotMotion {
public:
    struct State {
        Point point;
        bool jumps = false;
        bool isPressed = false;
        bool isResting = false;
        Point velocity{};  // points per second
        bool smoothsMotion = true;
    };
    struct Pose {
        Point center;
        double opacity = 1;
        double squish = 1;
        double stretch = 0;  // 0…0.3: 1 + stretch wide, 1 − 0.4 × stretch high
        double angle = 0;  // radians, of the motion
    };

    // The pointer's state at `now`; the first one is taken as it is.
    void follow(const State& state, double now);
    Pose pose(double now) const;
    bool isAnimating(double now) const;

private:
    // A value springing from `from` to `to` since `start`.
    struct Glide {
        double from = 0, to = 0, start = 0;
        double at(double now, double response, double damping) const;
    };
    // A value easing out from `from` to `to` over `duration` since `start`.
    struct Fade {
        double from = 0, to = 0, start = 0, duration = 0;
        double at(double now) const;
    };

    std::optional<State> m_state;
    Glide m_x, m_y, m_stretch;
    double m_angle = 0;
    Fade m_opacity{1, 1, 0, 0};
    std::optional<double> m_pressStart;
};

}  // namespace mirovan
