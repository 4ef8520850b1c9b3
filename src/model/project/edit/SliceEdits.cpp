/*
 * Edits a slice list by copying it, changing the copy and returning it, so the caller's list stays
 * as it was. Functions that touch the front or back rely on the list being in recording order;
 * only widenedToCover sorts it first. cuts describes the gaps as marks, and restoringCut takes
 * such a mark and closes its gap again.
 */
#include "model/project/edit/SliceEdits.h"

#include <algorithm>

namespace mirovan::SliceEdits {

namespace {

constexpr double kShortestPiece = 0.05;

}  // namespace

std::vector<ClipSlice> split(const std::vector<ClipSlice>& slices, double t) {
    std::vector<ClipSlice> result = slices;
    for (std::size_t i = 0; i < result.size(); ++i) {
        ClipSlice& slice = result[i];
        // The margin on both sides keeps either piece from becoming a sliver: slice 2…10 is not
        // cut at 2.03, because that is below 2.05.
        if (!(slice.start + kShortestPiece < t && t < slice.end - kShortestPiece))
            continue;
        // The second piece starts from defaults and takes over fields one by one, so a field added
        // to ClipSlice has to be copied here too if both pieces should share it.
        ClipSlice second;
        second.start = t;
        second.end = slice.end;
        second.speed = slice.speed;
        second.isPauseSpeedup = slice.isPauseSpeedup;
        second.hidesPointer = false;
        // The old end must already be in the second piece by now. This also has to come before the
        // insert, which may move the elements and leave the reference dangling.
        slice.end = t;
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(i) + 1, second);
        break;
    }
    return result;
}

std::vector<ClipSlice> removingSlice(const std::vector<ClipSlice>& slices, const Uuid& id) {
    std::vector<ClipSlice> result = slices;
    if (result.size() < 2)
        return result;
    std::erase_if(result, [&](const ClipSlice& slice) { return slice.id == id; });
    return result;
}

std::vector<ClipSlice> settingSpeed(const std::vector<ClipSlice>& slices, const Uuid& id, double speed) {
    std::vector<ClipSlice> result = slices;
    for (auto& slice : result)
        if (slice.id == id) {
            slice.speed = speed;
            slice.isPauseSpeedup = false;
        }
    return result;
}

std::vector<ClipSlice> settingHidesPointer(const std::vector<ClipSlice>& slices, const Uuid& id, bool hidesPointer) {
    std::vector<ClipSlice> result = slices;
    for (auto& slice : result)
        if (slice.id == id)
            slice.hidesPointer = hidesPointer;
    return result;
}

std::vector<ClipSlice> widenedToCover(const std::vector<ClipSlice>& slices, double lower, double upper,
                                      double limit) {
    std::vector<ClipSlice> result = slices;
    // Sorting makes the front the earliest slice and the back the one that starts last, as the
    // widening below needs. Slices 3…5 and 8…9 with lower -1, upper 20 and limit 12 become 0…5 and
    // 8…12.
    std::stable_sort(result.begin(), result.end(),
                     [](const ClipSlice& a, const ClipSlice& b) { return a.start < b.start; });
    if (result.empty())
        return result;
    if (result.front().start > lower)
        result.front().start = std::max(0.0, lower);
    if (upper > result.back().end)
        result.back().end = std::min(limit, upper);
    return result;
}

std::vector<SliceCut> cuts(const std::vector<ClipSlice>& slices, double duration) {
    std::vector<SliceCut> marks;
    if (slices.empty())
        return marks;
    if (slices.front().start > kShortestPiece)
        marks.push_back({SliceCut::Leading{}, 0, slices.front().start, 0});
    double played = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        // Slice i is added before its gap is tested, so the mark sits where that slice stops
        // playing. With 2…6 at speed 2, 9…12 at speed 1 and a duration of 15, the marks are 0…2 at
        // 0, 6…9 at 2 and 12…15 at 5.
        played += slices[i].outputLength();
        if (i + 1 < slices.size() && slices[i + 1].start - slices[i].end > kShortestPiece)
            marks.push_back({SliceCut::Between{i}, slices[i].end, slices[i + 1].start, played});
    }
    if (duration - slices.back().end > kShortestPiece)
        marks.push_back({SliceCut::Trailing{}, slices.back().end, duration, played});
    return marks;
}

std::vector<ClipSlice> restoringCut(const std::vector<ClipSlice>& slices, const SliceCut& cut) {
    std::vector<ClipSlice> result = slices;
    if (result.empty())
        return result;
    if (std::holds_alternative<SliceCut::Leading>(cut.place)) {
        // Taking the minimum, and the maximum for the trailing mark, means an outdated mark can't
        // shorten a slice that already reaches further.
        result.front().start = std::min(result.front().start, cut.sourceLower);
    } else if (std::holds_alternative<SliceCut::Trailing>(cut.place)) {
        result.back().end = std::max(result.back().end, cut.sourceUpper);
    } else {
        std::size_t i = std::get<SliceCut::Between>(cut.place).index;
        // Only a mark that still describes the current list is restored.
        if (i + 1 < result.size() && result[i].end == cut.sourceLower && result[i + 1].start == cut.sourceUpper)
            result[i].end = cut.sourceUpper;
    }
    return result;
}

}  // namespace mirovan::SliceEdits
