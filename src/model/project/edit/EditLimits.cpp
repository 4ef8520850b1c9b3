/*
 * Checks a cut against the edit limits and fits a cut to the length of its recording. The checks
 * build on each other: one slice, then the list with its total playing time, then a version that
 * throws. Fitting changes the slices instead of refusing them.
 */
#include "model/project/edit/EditLimits.h"

#include <algorithm>

#include "model/project/edit/EditTimeline.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {

std::optional<std::string> sliceLimitBreach(const ClipSlice& slice) {
    // Written so that NaN fails every test.
    if (!(slice.speed >= kSlowestSliceSpeed && slice.speed <= kFastestSliceSpeed))
        return "speed " + formatShortest(slice.speed) + " is outside " + formatShortest(kSlowestSliceSpeed) + " to " +
               formatShortest(kFastestSliceSpeed);
    if (!(slice.end >= slice.start))
        return "the slice ends before it starts";
    if (!(slice.end - slice.start <= kLongestEditSeconds))
        return "the slice keeps more than a day of recording";
    return std::nullopt;
}

std::optional<std::string> editLimitBreach(const std::vector<ClipSlice>& slices) {
    for (std::size_t i = 0; i < slices.size(); ++i)
        if (auto breach = sliceLimitBreach(slices[i]))
            return "slice " + std::to_string(i + 1) + ": " + *breach;
    // Reached only when every slice has passed, so the speeds and lengths summed here are in
    // range.
    if (!(EditTimeline{slices}.outputDuration() <= kLongestEditSeconds))
        return std::string("the edit plays for more than a day");
    return std::nullopt;
}

void requireWithinEditLimits(const std::vector<ClipSlice>& slices) {
    if (auto breach = editLimitBreach(slices))
        throw EditLimitError(*breach);
}

std::vector<ClipSlice> slicesWithinRecording(std::vector<ClipSlice> slices, double recordedSeconds) {
    const double recorded = std::max(0.0, recordedSeconds);
    std::vector<ClipSlice> kept;
    for (ClipSlice& slice : slices) {
        slice.start = std::clamp(slice.start, 0.0, recorded);
        // The lower bound is the start just clamped, which keeps the bounds in order. With 10 s
        // recorded, 8 to 12 becomes 8 to 10, while 11 to 15 becomes 10 to 10 and is dropped.
        slice.end = std::clamp(slice.end, slice.start, recorded);
        if (slice.end > slice.start)
            kept.push_back(std::move(slice));
    }
    if (kept.empty()) {
        ClipSlice whole;
        whole.end = recorded;
        kept.push_back(whole);
    }
    return kept;
}

}  // namespace mirovan
