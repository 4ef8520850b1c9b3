/*
 * Works out where a dragged block goes. The pointer offset becomes edited seconds, is added to the
 * dragged edge's place in edited time and is mapped back to recording time, where candidates are
 * tried. Positions start from s0 and e0 rather than from an earlier step's result.
 */
#include "editor/timeline/BlockDrag.h"

#include "model/project/edit/TimelineLane.h"

namespace mirovan {

BlockDrag::Result BlockDrag::step(Edge edge, double s0, double e0, double dx, double pointsPerSecond,
                                  const TimelineMap& map, const std::vector<double>& candidates, bool snaps) {
    const double delta = dx / pointsPerSecond;
    const double outputTolerance = snaps ? kSnapPoints / pointsPerSecond : 0;
    // The tolerance in recording seconds at a recording time on the timeline.
    auto snapAt = [&](double t) {
        // At 100 points per second the 8 points are 0.08 edited seconds; where the map gives speed
        // 2, that becomes a tolerance of 0.16 recording seconds.
        const double tolerance = outputTolerance * map.speedAt(map.clampedOutputTime(t));
        return snapTime(candidates, t, tolerance);
    };
    Result result;
    switch (edge) {
    case Edge::end: {
        const double t = map.sourceTime(map.clampedOutputTime(e0) + delta);
        const auto snapped = snapAt(t);
        result = {s0, snapped.value_or(t), false, std::nullopt};
        if (snapped)
            result.snapOutput = map.clampedOutputTime(*snapped);
        break;
    }
    case Edge::start: {
        const double t = map.sourceTime(map.clampedOutputTime(s0) + delta);
        const auto snapped = snapAt(t);
        result = {snapped.value_or(t), e0, false, std::nullopt};
        if (snapped)
            result.snapOutput = map.clampedOutputTime(*snapped);
        break;
    }
    case Edge::body: {
        const double length = e0 - s0;
        const double t = map.sourceTime(map.clampedOutputTime(s0) + delta);
        double start = t;
        std::optional<double> snap;
        // The start has first claim: the end is tried only when the start finds no candidate.
        // Either way the length in recording seconds is kept.
        if (auto atStart = snapAt(t)) {
            start = *atStart;
            snap = *atStart;
        } else if (auto atEnd = snapAt(t + length)) {
            start = *atEnd - length;
            snap = *atEnd;
        }
        result = {start, start + length, true, std::nullopt};
        if (snap)
            result.snapOutput = map.clampedOutputTime(*snap);
        break;
    }
    }
    return result;
}

}  // namespace mirovan
