/*
 * Moves the phone's offset and scale towards a target as three independent damped springs, cutting
 * each frame into short steps and snapping onto the target once settled.
 */
#include "model/look/PhoneSpring.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

constexpr double kDamping = 22.116812281272143;    // 2 × 0.88 × 4π
constexpr double kStiffness = 157.91367041742973;  // (4π)²
constexpr double kSettled = 0.0005;

}  // namespace

void PhoneSpring::step(const Vector& target, double dt) {
    double left = std::min(dt, 0.1);
    while (left > 0) {
        // A 0.01 s frame takes two full steps and one of about 0.0017 s.
        const double h = std::min(left, 1.0 / 240);
        for (std::size_t i = 0; i < 3; ++i) {
            // Velocity comes first because the position must move by the updated value; swapping
            // the two changes the integration and its stability.
            velocity[i] += (-kDamping * velocity[i] + kStiffness * (target[i] - position[i])) * h;
            position[i] += h * velocity[i];
        }
        left -= h;
    }
    if (isSettled(target)) {
        position = target;
        velocity = {};
    }
}

bool PhoneSpring::isSettled(const Vector& target) const {
    for (std::size_t i = 0; i < 3; ++i)
        if (!(std::abs(velocity[i]) < kSettled) || !(std::abs(target[i] - position[i]) < kSettled))
            return false;
    return true;
}

}  // namespace mirovan
