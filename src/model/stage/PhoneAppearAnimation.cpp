/*
 * Computes the phone's entry pose from the time since its first appearance; before that the phone
 * is invisible at its start scale.
 */
#include "model/stage/PhoneAppearAnimation.h"

#include <algorithm>

#include "model/look/CameraSpring.h"

namespace mirovan {

namespace {

constexpr double response = 0.6, damping = 0.8;
// By then the spring is within a thousandth of its end.
constexpr double settles = 1.0;

}  // namespace

void PhoneAppearAnimation::appear(double now) {
    if (!m_appearedAt)
        m_appearedAt = now;
}

PhoneAppearAnimation::Pose PhoneAppearAnimation::pose(double now) const {
    if (!m_appearedAt)
        return {startScale, 0};
    const double elapsed = now - *m_appearedAt;
    // The default pose is full size and opaque, so the entry ends exactly there despite the
    // spring's small remainder.
    if (elapsed >= settles)
        return {};
    const double p = springProgress(elapsed, response, damping);
    // Only the opacity is clamped; the scale may follow the spring past 1.
    return {startScale + (1 - startScale) * p, std::clamp(p, 0.0, 1.0)};
}

bool PhoneAppearAnimation::isAnimating(double now) const { return m_appearedAt && now - *m_appearedAt < settles; }

}  // namespace mirovan
