/*
 * Maps between source time and edited time using the running output ends summed once in the
 * constructor. Source-side lookups search the slices by start and need them in order, otherwise
 * they go to EditTimeline; output-side lookups search m_ends.
 */
#include "editor/timeline/TimelineMap.h"

#include <algorithm>

#include "model/project/edit/EditTimeline.h"

namespace mirovan {

TimelineMap::TimelineMap(std::vector<ClipSlice> slices) : m_slices(std::move(slices)) {
    double passed = 0;
    m_ends.reserve(m_slices.size());
    for (std::size_t i = 0; i < m_slices.size(); ++i) {
        const ClipSlice& slice = m_slices[i];
        passed += slice.outputLength();
        m_ends.push_back(passed);
        // Slices that merely touch still count as ordered.
        if (slice.end < slice.start || (i > 0 && slice.start < m_slices[i - 1].end))
            m_ordered = false;
    }
}

std::optional<double> TimelineMap::outputTime(double t) const {
    if (!m_ordered)
        return EditTimeline{m_slices}.outputTime(t);
    // The first slice holding t: slices touching at t both hold it, the earlier wins.
    auto after = std::upper_bound(m_slices.begin(), m_slices.end(), t,
                                  [](double time, const ClipSlice& slice) { return time < slice.start; });
    if (after == m_slices.begin())
        return std::nullopt;
    auto i = static_cast<std::size_t>(after - m_slices.begin()) - 1;
    // For slices 0 to 5 and 5 to 9, t = 5 first finds the second and steps back to the first.
    while (i > 0 && m_slices[i - 1].end >= t)
        --i;
    const ClipSlice& slice = m_slices[i];
    if (!(slice.start <= t && t <= slice.end))
        return std::nullopt;
    return outputStart(i) + (t - slice.start) / slice.speed;
}

double TimelineMap::clampedOutputTime(double t) const {
    if (!m_ordered)
        return EditTimeline{m_slices}.clampedOutputTime(t);
    if (auto kept = outputTime(t))
        return *kept;
    // A time inside a cut maps to the start of the next slice, and one past the last slice to the
    // full duration.
    auto next = std::upper_bound(m_slices.begin(), m_slices.end(), t,
                                 [](double time, const ClipSlice& slice) { return time < slice.start; });
    if (next == m_slices.end())
        return outputDuration();
    return outputStart(static_cast<std::size_t>(next - m_slices.begin()));
}

std::optional<std::size_t> TimelineMap::sliceAtOutput(double u) const {
    if (m_slices.empty())
        return std::nullopt;
    // A time on a boundary belongs to the later slice; the total duration itself belongs to none.
    auto found = std::upper_bound(m_ends.begin(), m_ends.end(), u);
    if (found == m_ends.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - m_ends.begin());
}

double TimelineMap::sourceTime(double u) const {
    if (m_slices.empty())
        return 0;
    if (!(u > 0))
        return m_slices.front().start;
    // For a slice from 10 at speed 2 whose output starts at 4, u = 7 gives 10 + 3 * 2 = 16.
    if (auto i = sliceAtOutput(u))
        return m_slices[*i].start + (u - outputStart(*i)) * m_slices[*i].speed;
    return m_slices.back().end;
}

double TimelineMap::speedAt(double u) const {
    if (m_slices.empty())
        return 1;
    if (auto i = sliceAtOutput(std::max(0.0, u)))
        return m_slices[*i].speed;
    return m_slices.back().speed;
}

}  // namespace mirovan
