/*
 * Turns a stream of pointer states into a pose of the dot that can be asked for at any moment.
 * `follow` compares a new state with the stored one and records only where and when each value set
 * off; `pose` and `isAnimating` work out the rest from those records without changing them. The
 * times given to all three must therefore come from one clock.
 */
#include "model/stage/PointerDotMotion.h"

#include <algorithm>
#include <cmath>

#include "model/look/CameraSpring.h"
#include "model/stage/TimingCurve.h"

namespace mirovan {

namespace {

constexpr double kGlideResponse = 0.32, kGlideDamping = 0.82;
constexpr double kStretchResponse = 0.2, kStretchDamping = 0.8;
constexpr double kDipDuration = 0.1, kDipDepth = 0.8;
constexpr double kReboundResponse = 0.25, kReboundDamping = 0.55;
constexpr double kRestFade = 0.35, kWakeFade = 0.12;
// Springs count as arrived this long after they set off.
constexpr double kSpringSettles = 1.5;

// Grows with speed up to a cap: 500 points per second give 0.2, and from 750 on it stays at 0.3.
double stretchOf(Point velocity) { return std::min(std::hypot(velocity.x, velocity.y) / 2500, 0.3); }

}  // namespace

double PointerDotMotion::Glide::at(double now, double response, double damping) const {
    return from + (to - from) * springProgress(now - start, response, damping);
}

double PointerDotMotion::Fade::at(double now) const {
    if (!(duration > 0))
        return to;
    return from + (to - from) * TimingCurve::easeOut().progress((now - start) / duration);
}

void PointerDotMotion::follow(const State& state, double now) {
    const auto retarget = [&](Glide& glide, double to, bool animates, double response, double damping) {
        if (glide.to == to)
            return;
        // The old glide is read at `now` before it is overwritten, so a retarget in mid-flight
        // goes on from the place on show, not from the old end.
        glide = {animates ? glide.at(now, response, damping) : to, to, now};
    };
    const bool first = !m_state;
    const bool glides = !first && state.smoothsMotion && !state.jumps;
    retarget(m_x, state.point.x, glides, kGlideResponse, kGlideDamping);
    retarget(m_y, state.point.y, glides, kGlideResponse, kGlideDamping);
    retarget(m_stretch, stretchOf(state.velocity), !first, kStretchResponse, kStretchDamping);
    if (state.velocity.x != 0 || state.velocity.y != 0)
        m_angle = std::atan2(state.velocity.y, state.velocity.x);
    else if (m_stretch.to == 0)
        m_angle = 0;
    // This compares with the previous state, so `m_state` may only be replaced after it. The first
    // fade has duration 0, which `Fade::at` answers with `to` instead of dividing by it.
    if (first || state.isResting != m_state->isResting) {
        const double to = state.isResting ? 0 : 1;
        m_opacity =
            first ? Fade{to, to, now, 0} : Fade{m_opacity.at(now), to, now, state.isResting ? kRestFade : kWakeFade};
    }
    if (!first && state.isPressed && !m_state->isPressed)
        m_pressStart = now;
    m_state = state;
}

PointerDotMotion::Pose PointerDotMotion::pose(double now) const {
    Pose pose;
    pose.center = {m_x.at(now, kGlideResponse, kGlideDamping), m_y.at(now, kGlideResponse, kGlideDamping)};
    pose.opacity = std::clamp(m_opacity.at(now), 0.0, 1.0);
    // The spring's damping is below 1, so it can overshoot; the clamp keeps the stretch in its
    // range.
    pose.stretch = std::clamp(m_stretch.at(now, kStretchResponse, kStretchDamping), 0.0, 0.3);
    pose.angle = m_angle;
    if (m_pressStart) {
        const double since = now - *m_pressStart;
        pose.squish =
            since < kDipDuration
                ? 1 - (1 - kDipDepth) * TimingCurve::easeOut().progress(since / kDipDuration)
                : kDipDepth + (1 - kDipDepth) * springProgress(since - kDipDuration, kReboundResponse, kReboundDamping);
    }
    return pose;
}

bool PointerDotMotion::isAnimating(double now) const {
    const auto moving = [&](const Glide& glide) {
        return glide.from != glide.to && now < glide.start + kSpringSettles;
    };
    const bool fading = now < m_opacity.start + m_opacity.duration;
    // The rebound follows the dip, so a press counts as moving for 0.1 + 1.5 = 1.6 s.
    const bool dipping = m_pressStart && now < *m_pressStart + kDipDuration + kSpringSettles;
    return moving(m_x) || moving(m_y) || moving(m_stretch) || fading || dipping;
}

}  // namespace mirovan
