/*
 * Works out recording times: one clock takes the pauses out of host time, the other moves a
 * source's own stamps onto host time. Neither reads the time itself; callers pass it in.
 */
#include "media/recording/RecordingClocks.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace mirovan {

double hostSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PausableClock::begin(double now) {
    if (!start)
        start = now;
}

void PausableClock::pause(double now) {
    if (start && !pausedAt)
        pausedAt = now;
}

void PausableClock::resume(double now) {
    if (!pausedAt)
        return;
    pausedTotal += now - *pausedAt;
    pausedAt.reset();
}

double PausableClock::elapsed(double now) const {
    if (!start)
        return 0;
    const double value = pausedAt.value_or(now) - *start - pausedTotal;
    return value > 0 ? value : 0;  // also replaces NaN
}

double PausableClock::recordingTime(double host) const {
    return std::max(0.0, host - start.value_or(host) - pausedTotal);
}

double SourceClock::map(double stamp, double arrival) {
    const double delay = arrival - stamp;
    const bool continues = offset && lastStamp && stamp >= *lastStamp;
    // With an offset of 5, stamp 100 arriving at 105.2 maps to 105, not 105.2. The chosen offset
    // never exceeds the delay, so no stamp maps later than its arrival.
    const double chosen = continues ? std::min(delay, *offset) : delay;
    offset = chosen;
    lastStamp = stamp;
    const double mapped = stamp + chosen;
    if (arrival - mapped > 0.5) {
        offset = delay;
        return stamp + delay;
    }
    return mapped;
}

}  // namespace mirovan
