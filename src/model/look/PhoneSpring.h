#pragma once

#include <array>

namespace mirovan {

// The phone's placement on the stage easing to a new one: x offset, y offset, scale,
// each with its velocity. A 0.5 s response with a damping ratio of 0.88.
struct PhoneSpring {
    using Vector = std::array<double, 3>;  // x offset, y offset, scale
    Vector position{};
    Vector velocity{};

    // Advances towards `target` by dt seconds (at most 0.1, in steps of at most 1/240 s)
    // and snaps onto it once settled.
    void step(const Vector& target, double dt);
    // Every velocity and distance to the target below 0.0005.
    bool isSettled(const Vector& target) const;

    friend bool operator==(const PhoneSpring&, const PhoneSpring&) = default;
};

}  // namespace mirovan
