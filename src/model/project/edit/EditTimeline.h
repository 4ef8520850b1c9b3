#pragma once

#include <optional>
#include <vector>

#include "model/project/edit/ClipSlice.h"

namespace mirovan {

// Converts between recording time (the clock of every stored block and sample) and
// edited time (the clock of the preview, playback and export) through the slice list.
// Every map is one walk over the slices in their stored order; nothing is cached.
struct EditTimeline {
    std::vector<ClipSlice> slices;  // the cut, in playing order

    double outputDuration() const;
    // Edited time of recording time t, or nothing when t is cut out.
    std::optional<double> outputTime(double t) const;
    // Like outputTime, but a cut-out t maps to where playing resumes.
    double clampedOutputTime(double t) const;
    // Recording time shown at edited time u.
    double sourceTime(double u) const;
    // Index of the slice playing at edited time u; nothing for an empty cut.
    std::optional<std::size_t> sliceIndex(double u) const;

    friend bool operator==(const EditTimeline&, const EditTimeline&) = default;
};

enum class EditPointDirection { forward, backward };

// The nearest of `points` beyond t (more than 1 ms away) in the given direction.
std::optional<double> nearestEditPoint(const std::vector<double>& points, EditPointDirection direction,
                                       double t);

}  // namespace mirovan
