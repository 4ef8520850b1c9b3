/*
 * Moves a camera and a phone placement toward their targets with one shared damped-spring
 * integrator, and computes a released spring's progress in closed form. Both step methods only
 * choose the target order and the constants, then let the integrator change position and velocity
 * in place. The settled test that ends a motion also answers isSettled, so the two agree.
 */
#include "model/look/CameraSpring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirovan {

namespace {

constexpr double kMaxStep = 0.1;
constexpr double kSubStep = 1.0 / 240;
constexpr double kSettleTolerance = 0.0005;

// Written as a negated "less than" so that a NaN in any component counts as not settled.
bool settled(const SpringVector& position, const SpringVector& velocity, const SpringVector& target) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(velocity[i]) < kSettleTolerance && std::fabs(target[i] - position[i]) < kSettleTolerance))
            return false;
    return true;
}

void integrate(SpringVector& position, SpringVector& velocity, const SpringVector& target, double dt,
               double stiffness, double damping) {
    if (dt > kMaxStep)
        dt = kMaxStep;
    if (dt > 0) {
        double remaining = dt;
        while (remaining > 0) {
            const double h = std::min(kSubStep, remaining);
            remaining -= h;
            for (int i = 0; i < 3; ++i) {
                // Velocity changes first and position then uses the new value; this order keeps
                // the explicit integration stable. A dt of 0.01 runs two full sub-steps and one of
                // about 0.0017 s.
                velocity[i] += ((target[i] - position[i]) * stiffness - damping * velocity[i]) * h;
                position[i] += h * velocity[i];
            }
        }
    }
    if (settled(position, velocity, target)) {
        position = target;
        velocity = {0, 0, 0};
    }
}

}  // namespace

void CameraSpring::step(double targetX, double targetY, double targetZoom, double dt, double response) {
    const double omega = 2 * std::numbers::pi / response;
    integrate(position, velocity, {targetX, targetY, targetZoom}, dt, omega * omega, 2 * omega);
}

bool CameraSpring::isSettled(double targetX, double targetY, double targetZoom) const {
    return settled(position, velocity, {targetX, targetY, targetZoom});
}

void PhoneSpring::step(double targetScale, double targetOffsetX, double targetOffsetY, double dt) {
    integrate(position, velocity, {targetOffsetX, targetOffsetY, targetScale}, dt, 157.91367041742973,
              22.116812281272143);
}

bool PhoneSpring::isSettled(double targetScale, double targetOffsetX, double targetOffsetY) const {
    return settled(position, velocity, {targetOffsetX, targetOffsetY, targetScale});
}

double springProgress(double t, double response, double damping) {
    if (!(t > 0))
        return 0;
    const double omega = response <= 0.01 ? 628.3185307179587 : 2 * std::numbers::pi / response;
    // Damping above 1 is treated as exactly 1, which also keeps the division by s below away from
    // zero.
    if (damping >= 1)
        return 1 - std::exp(-omega * t) * (omega * t + 1);
    const double s = std::sqrt(1 - damping * damping);
    return 1 - std::exp(-damping * omega * t) * ((damping / s) * std::sin(s * omega * t) + std::cos(s * omega * t));
}

}  // namespace mirovan
