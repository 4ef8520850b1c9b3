/*
 * Works out interpolated states, taps, gestures, pauses and visibility changes from a recording's
 * samples. The functions keep no state between calls and rely on the samples being in time order,
 * which they don't check. A press is followed by comparing each sample with what came before it.
 * The activity span is built from the gestures, while the pauses need a pass of their own because
 * pointer movement without a press also counts there.
 */
#include "model/project/recording/LiveSamples.h"

#include <algorithm>
#include <cmath>

namespace mirovan::LiveSamples {

namespace {

Point blend(Point a, Point b, double f) { return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; }
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

constexpr double kPauseLength = 2.0;
constexpr double kPauseMargin = 0.4;
// In normalised phone screen units: a step of up to this much between two pointer samples counts
// as standing still.
constexpr double kPointerStill = 0.002;

// Sample at time t between its neighbours a and b.
LiveSample between(const LiveSample& a, const LiveSample& b, double t) {
    double span = b.time - a.time;
    // The share of the way from a to b: samples at 1.0 and 1.2 with t = 1.05 give 0.25. A span of
    // zero would divide by zero, so a's values are used then.
    double f = span > 0 ? (t - a.time) / span : 0;
    // Whatever can't be blended keeps the earlier sample's value: the flags, and a pointer or
    // finger list that only one of the two has.
    LiveSample result = a;
    result.time = t;
    result.focus = blend(a.focus, b.focus, f);
    result.zoom = a.zoom + (b.zoom - a.zoom) * f;
    if (a.pointer && b.pointer)
        result.pointer = blend(*a.pointer, *b.pointer, f);
    // Fingers are paired by their place in the list, which only makes sense when both samples hold
    // equally many.
    if (a.fingers && b.fingers && a.fingers->size() == b.fingers->size()) {
        std::vector<Point> fingers(a.fingers->size());
        for (std::size_t i = 0; i < fingers.size(); ++i)
            fingers[i] = blend((*a.fingers)[i], (*b.fingers)[i], f);
        result.fingers = std::move(fingers);
    }
    return result;
}

}  // namespace

std::optional<LiveSample> interpolatedAt(const std::vector<LiveSample>& samples, double t) {
    if (samples.empty())
        return std::nullopt;
    // Written as a negation so that a NaN time also ends here, with the first sample. A list of
    // one sample always returns from this check or the next.
    if (!(t > samples.front().time))
        return samples.front();
    if (!(t < samples.back().time))
        return samples.back();
    std::size_t lo = 0, hi = samples.size() - 1;
    // Binary search keeping samples[lo].time <= t < samples[hi].time. It ends when the two are
    // neighbours.
    while (hi - lo > 1) {
        std::size_t mid = (lo + hi) / 2;
        if (t >= samples[mid].time)
            lo = mid;
        else
            hi = mid;
    }
    return between(samples[lo], samples[hi], t);
}

std::vector<TapEvent> tapEvents(const std::vector<LiveSample>& samples) {
    std::vector<TapEvent> taps;
    bool wasPressed = false;
    for (const auto& sample : samples) {
        // A press that begins without a pointer gives no tap, even if the pointer appears while it
        // is still held, because wasPressed is set by then.
        if (sample.isPressed && !wasPressed && sample.pointer)
            taps.push_back({sample.time, *sample.pointer});
        wasPressed = sample.isPressed;
    }
    return taps;
}

// Holds at most one open gesture. A release and a lost pointer both end it, so a press whose
// pointer drops out for one sample becomes two gestures.
std::vector<TouchGesture> touchGestures(const std::vector<LiveSample>& samples) {
    std::vector<TouchGesture> gestures;
    std::optional<TouchGesture> open;
    Point last;
    for (const auto& sample : samples) {
        bool down = sample.pointer && sample.isPressed;
        if (down) {
            if (!open) {
                open = TouchGesture{sample.time, sample.time, *sample.pointer, *sample.pointer, 0};
            } else {
                // The farthest distance from the starting point, not the length of the path: a
                // finger that goes out and comes back keeps its reach.
                open->reach = std::max(open->reach, distance(open->from, *sample.pointer));
            }
            last = *sample.pointer;
        } else if (open) {
            // The gesture ends at the first sample that is no longer down, at that sample's
            // pointer if it has one, else at the last pressed place.
            open->end = sample.time;
            open->to = sample.pointer.value_or(last);
            gestures.push_back(*open);
            open.reset();
        }
    }
    // The samples ran out with the finger still down, so the gesture ends with the last one.
    if (open) {
        open->end = samples.back().time;
        open->to = last;
        gestures.push_back(*open);
    }
    return gestures;
}

std::optional<TimeRange> activitySpan(const std::vector<LiveSample>& samples, const std::vector<double>& extraTimes) {
    std::optional<TimeRange> span;
    auto include = [&](double start, double end) {
        if (!span)
            span = TimeRange{start, end};
        span->start = std::min(span->start, start);
        span->end = std::max(span->end, end);
    };
    for (const auto& gesture : touchGestures(samples))
        include(gesture.start, gesture.end);
    for (double time : extraTimes)
        include(time, time);
    return span;
}

std::vector<TimeRange> idleRanges(const std::vector<LiveSample>& samples, const std::vector<double>& extraTimes,
                                  double duration) {
    std::vector<double> activity;
    std::optional<Point> lastPointer;
    for (const auto& sample : samples) {
        // Compared with the last known pointer, even across samples without one, so a pointer that
        // reappears elsewhere counts as movement. A slow drift of at most kPointerStill per sample
        // never does.
        bool moved = sample.pointer && lastPointer && distance(*sample.pointer, *lastPointer) > kPointerStill;
        if (sample.isPressed || moved)
            activity.push_back(sample.time);
        if (sample.pointer)
            lastPointer = sample.pointer;
    }
    activity.insert(activity.end(), extraTimes.begin(), extraTimes.end());
    // The extra times were appended after the samples' times, and the pairs below need one
    // ascending list.
    std::sort(activity.begin(), activity.end());

    std::vector<double> sequence;
    sequence.reserve(activity.size() + 2);
    sequence.push_back(0);
    sequence.insert(sequence.end(), activity.begin(), activity.end());
    sequence.push_back(duration);
    // Activity later than the duration means that the duration isn't the end of the activity, so a
    // gap ending there gets its margin like others.
    const bool activityAfterDuration = !activity.empty() && activity.back() > duration;

    std::vector<TimeRange> pauses;
    // With activity at 5 and 6 and a duration of 10, the pairs give 0 to 4.6, nothing for the one
    // second between, and 6.4 to 10. The outer ends get no margin as no activity borders them.
    for (std::size_t i = 0; i + 1 < sequence.size(); ++i) {
        double p = sequence[i], x = sequence[i + 1];
        if (!(x - p >= kPauseLength))
            continue;
        bool isLeading = i == 0;
        bool isTrailing = x == duration && !activityAfterDuration;
        TimeRange pause{isLeading ? p : p + kPauseMargin, isTrailing ? x : x - kPauseMargin};
        if (pause.end > pause.start)
            pauses.push_back(pause);
    }
    return pauses;
}

std::optional<VisibilityChange> lastVisibilityChange(const std::vector<LiveSample>& samples, double t) {
    std::optional<VisibilityChange> change;
    // Later changes overwrite earlier ones until a sample lies after t. The first sample has no
    // predecessor and is never a change itself.
    for (std::size_t i = 1; i < samples.size() && samples[i].time <= t; ++i)
        if (samples[i].showsPhone != samples[i - 1].showsPhone)
            change = VisibilityChange{samples[i].time, samples[i].showsPhone};
    return change;
}

}  // namespace mirovan::LiveSamples
