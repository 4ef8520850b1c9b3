/*
 * Turns a time in seconds into the values that move the art. The free functions are pure curves:
 * loopPhase() folds time into a period, and smoothPulse() and keyframeValue() ease with the same
 * smoothstep. SpringValue keeps only its last start, target and start time, and works out its
 * value when asked.
 */
#include "welcome/art/WelcomeMotion.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "model/look/CameraSpring.h"

namespace mirovan {
namespace {

double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return (3 - 2 * x) * x * x;
}

// 978307200 s from the Unix epoch to 1 January 2001.
constexpr double kReferenceFromUnix = 978307200;
constexpr double kSettledSeconds = 4;

}  // namespace

double loopPhase(double time, double period) {
    double phase = std::fmod(time, period) / period;
    // fmod keeps the sign of `time`: −1 in a period of 4 gives −0.25, which becomes 0.75. A tiny
    // negative phase can round up to 1 here, so the return folds that back to 0.
    if (phase < 0)
        phase += 1;
    return phase >= 1 ? 0 : phase;
}

double smoothPulse(double time, double period) {
    const double phase = loopPhase(time, period);
    return smoothstep(phase < 0.5 ? 2 * phase : 2 * (1 - phase));
}

double keyframeValue(std::span<const Keyframe> track, double time) {
    if (track.empty())
        return 0;
    if (time <= track.front().time)
        return track.front().value;
    if (track.size() == 1 || time >= track.back().time)
        return track.back().value;
    for (std::size_t index = 0; index + 1 < track.size(); ++index) {
        const Keyframe& k0 = track[index];
        const Keyframe& k1 = track[index + 1];
        if (k0.time <= time && time <= k1.time) {
            const double f = k1.time <= k0.time ? 1 : std::clamp((time - k0.time) / (k1.time - k0.time), 0.0, 1.0);
            return k0.value + (k1.value - k0.value) * smoothstep(f);
        }
    }
    return track.back().value;
}

double welcomeClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() - kReferenceFromUnix;
}

void SpringValue::setTarget(double target, double now) {
    if (target == m_to)
        return;
    // at() must run before m_to and m_start change, since it reads the old course.
    m_from = at(now);
    m_to = target;
    m_start = now;
}

double SpringValue::at(double now) const {
    // Returning m_to itself lets callers compare a settled value exactly.
    if (!isMoving(now))
        return m_to;
    return m_from + (m_to - m_from) * springProgress(now - m_start, m_response, m_damping);
}

bool SpringValue::isMoving(double now) const {
    return m_from != m_to && now - m_start < kSettledSeconds * m_response;
}

}  // namespace mirovan
