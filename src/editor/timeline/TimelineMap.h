#pragma once

#include <optional>
#include <vector>

#include "model/project/edit/ClipSlice.h"

namespace mirovan {

// The slice list's time maps with prefix sums, for drawing many blocks at once: each map
// is a binary search instead of a walk over the slices. Gives exactly what EditTimeline
// gives; a list whose slices are not in recording order (or overlap) is walked as
// EditTimeline walks it.
class TimelineMap {
public:
    explicit TimelineMap(std::vector<ClipSlice> slices);

    const std::vector<ClipSlice>& slices() const { return m_slices; }
    double outputDuration() const { return m_ends.empty() ? 0 : m_ends.back(); }
    std::optional<double> outputTime(double t) const;
    double clampedOutputTime(double t) const;
    double sourceTime(double u) const;
    // Output start of slice i (the sum of the lengths before it).
    double outputStart(std::size_t i) const { return i == 0 ? 0 : m_ends[i - 1]; }
    // The speed of the slice playing at edited time u (1 without slices).
    double speedAt(double u) const;

private:
    std::optional<std::size_t> sliceAtOutput(double u) const;

    std::vector<ClipSlice> m_slices;
    std::vector<double> m_ends;  // output end of each slice
    bool m_ordered = true;
};

}  // namespace mirovan
