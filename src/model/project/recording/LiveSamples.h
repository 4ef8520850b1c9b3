#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "model/project/recording/LiveSample.h"
#include "model/project/recording/TapEvent.h"
#include "model/project/recording/TouchGesture.h"

namespace mirovan {

// Views derived from a recording's samples (in increasing time). None of them fails:
// empty input gives nothing or an empty list.
namespace LiveSamples {

struct TimeRange {
    double start = 0;
    double end = 0;
    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

struct VisibilityChange {
    double time = 0;
    bool showsPhone = false;
    friend bool operator==(const VisibilityChange&, const VisibilityChange&) = default;
};

// The stage at time t, blended between the two samples around it; the first or last
// sample unchanged outside their span.
std::optional<LiveSample> interpolatedAt(const std::vector<LiveSample>& samples, double t);
// A tap where a press begins on a sample that has a pointer.
std::vector<TapEvent> tapEvents(const std::vector<LiveSample>& samples);
// One gesture per run of samples that have a pointer and are pressed.
std::vector<TouchGesture> touchGestures(const std::vector<LiveSample>& samples);
// From the earliest gesture start or extra time to the latest gesture end or extra time.
std::optional<TimeRange> activitySpan(const std::vector<LiveSample>& samples, const std::vector<double>& extraTimes);
// Stretches of at least 2 s without activity, less 0.4 s margins next to activity.
std::vector<TimeRange> idleRanges(const std::vector<LiveSample>& samples, const std::vector<double>& extraTimes,
                                  double duration);
// The last change of phone visibility at or before t.
std::optional<VisibilityChange> lastVisibilityChange(const std::vector<LiveSample>& samples, double t);

}  // namespace LiveSamples

}  // namespace mirovan
