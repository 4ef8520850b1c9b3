/*
 * Each conversion keeps a running sum of the edited time played by the slices already passed,
 * which is where the current slice begins on the edited clock. Going to edited time divides the
 * offset within a slice by its speed, and going back multiplies by it.
 */
#include "model/project/edit/EditTimeline.h"

#include <cmath>

namespace mirovan {

double EditTimeline::outputDuration() const {
    double total = 0;
    for (const auto& slice : slices)
        total += slice.outputLength();
    return total;
}

std::optional<double> EditTimeline::outputTime(double t) const {
    double passed = 0;
    for (const auto& slice : slices) {
        // Both ends count as inside, so a time shared by two touching slices belongs to the
        // earlier one in the list.
        if (slice.start <= t && t <= slice.end)
            return passed + (t - slice.start) / slice.speed;
        passed += slice.outputLength();
    }
    return std::nullopt;
}

double EditTimeline::clampedOutputTime(double t) const {
    if (auto kept = outputTime(t))
        return *kept;
    double passed = 0;
    for (const auto& slice : slices) {
        // With 2…6 at speed 2 and 10…12 at speed 1, t = 8 is cut out and gives 2, the edited time
        // at which the second slice begins.
        if (t < slice.start)
            return passed;
        passed += slice.outputLength();
    }
    return passed;
}

double EditTimeline::sourceTime(double u) const {
    // An empty cut shows no recording at all; 0 stands for its start. Callers that need a
    // slice ask sliceIndex, which answers nothing.
    if (slices.empty())
        return 0;
    if (!(u > 0))
        return slices.front().start;
    double passed = 0;
    for (const auto& slice : slices) {
        double slicesEnd = passed + slice.outputLength();
        // For the same two slices, u = 3 lies 1 s into the second and gives 11. The strict
        // comparison sends u = 2 to the start of the second slice, 10, not to the end of the
        // first; sliceIndex has to break the tie the same way.
        if (u < slicesEnd)
            return slice.start + (u - passed) * slice.speed;
        passed = slicesEnd;
    }
    return slices.back().end;
}

std::optional<std::size_t> EditTimeline::sliceIndex(double u) const {
    if (slices.empty())
        return std::nullopt;
    double passed = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        passed += slices[i].outputLength();
        if (passed > u)
            return i;
    }
    // At or past the end of the cut the last slice still answers, matching sourceTime, which stays
    // on its end.
    return slices.size() - 1;
}

std::optional<double> nearestEditPoint(const std::vector<double>& points, EditPointDirection direction,
                                       double t) {
    std::optional<double> best;
    for (double point : points) {
        if (direction == EditPointDirection::forward) {
            // The 1 ms margin keeps a jump from finding the point it already stands on, so
            // repeated jumps move along.
            if (point > t + 0.001 && (!best || point < *best))
                best = point;
        } else if (point < t - 0.001 && (!best || point > *best)) {
            best = point;
        }
    }
    return best;
}

}  // namespace mirovan
