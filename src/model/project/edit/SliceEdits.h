#pragma once

#include <variant>
#include <vector>

#include "model/project/edit/ClipSlice.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// A stretch of the recording that the slices leave out, shown as a mark on the timeline.
struct SliceCut {
    struct Between {
        std::size_t index = 0;  // the stretch between slice index and index + 1
        friend bool operator==(const Between&, const Between&) = default;
    };
    struct Leading {
        friend bool operator==(const Leading&, const Leading&) = default;
    };
    struct Trailing {
        friend bool operator==(const Trailing&, const Trailing&) = default;
    };
    using Place = std::variant<Between, Leading, Trailing>;

    Place place;
    double sourceLower = 0;  // recording seconds left out
    double sourceUpper = 0;
    double output = 0;       // edited time at which the mark sits

    friend bool operator==(const SliceCut&, const SliceCut&) = default;
};

// Changes of a slice list. Each returns a new list; arguments that match nothing give the
// list back unchanged.
namespace SliceEdits {

// Cuts the first slice with start + 0.05 < t < end − 0.05 in two at t. The second piece
// gets a fresh id and does not take over the pointer flag.
std::vector<ClipSlice> split(const std::vector<ClipSlice>& slices, double t);
// Leaves out the slices of that id, unless that would leave the list without any.
std::vector<ClipSlice> removingSlice(const std::vector<ClipSlice>& slices, const Uuid& id);
// A speed set by hand is no longer a pause speed-up.
std::vector<ClipSlice> settingSpeed(const std::vector<ClipSlice>& slices, const Uuid& id, double speed);
std::vector<ClipSlice> settingHidesPointer(const std::vector<ClipSlice>& slices, const Uuid& id, bool hidesPointer);
// Sorted by start, with the first slice reaching back to `lower` (not before 0) and the
// last reaching on to `upper` (not past `limit`).
std::vector<ClipSlice> widenedToCover(const std::vector<ClipSlice>& slices, double lower, double upper,
                                      double limit);
// The marks of the stretches longer than 0.05 s that the slices leave out of a recording
// of `duration`, in timeline order.
std::vector<SliceCut> cuts(const std::vector<ClipSlice>& slices, double duration);
// Plays the stretch of a mark again; a `between` mark that no longer fits the list does
// nothing.
std::vector<ClipSlice> restoringCut(const std::vector<ClipSlice>& slices, const SliceCut& cut);

}  // namespace SliceEdits

}  // namespace mirovan
