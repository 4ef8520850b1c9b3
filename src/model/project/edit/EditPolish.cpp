/*
 * Builds the tidied edit step by step on a copy: zooms are filtered first, then slices are trimmed
 * to the span of activity, then the pauses inside that span are sped up. The order matters,
 * because the pause step reads the zooms that are left and splits the slices already trimmed. Each
 * early return hands back what has been done so far, so the aspect and zoom changes hold even when
 * no activity is found.
 */
#include "model/project/edit/EditPolish.h"

#include <algorithm>

#include "model/project/edit/SliceEdits.h"

namespace mirovan {

namespace {

constexpr double kActivityLeadIn = 0.6;
constexpr double kActivityTail = 1.2;
constexpr double kCutTolerance = 0.05;
constexpr double kShortestSpedUpPiece = 1.0;
constexpr double kPauseSpeed = 4;

}  // namespace

std::vector<ClipSlice> clippedToSpan(const std::vector<ClipSlice>& slices, double lower, double upper) {
    std::vector<ClipSlice> result;
    for (ClipSlice slice : slices) {
        slice.start = std::max(slice.start, lower);
        slice.end = std::min(slice.end, upper);
        // A slice wholly outside the span ends up inverted rather than empty: 0…1 limited to 2…8
        // becomes 2…1, and this test drops it.
        if (slice.end > slice.start)
            result.push_back(slice);
    }
    return result;
}

std::vector<LiveSamples::TimeRange> uncoveredPieces(const std::vector<ZoomBlock>& zooms, double start, double end) {
    std::vector<LiveSamples::TimeRange> ranges{{start, end}};
    // Each zoom is cut out of what the earlier ones left, so their order and overlaps don't
    // matter. From 0…10, a zoom at 3…5 leaves 0…3 and 5…10; another at 9.5…12 then shortens the
    // last to 5…9.5.
    for (const auto& zoom : zooms) {
        std::vector<LiveSamples::TimeRange> next;
        for (const auto& range : ranges) {
            if (!(range.end > zoom.start && zoom.end > range.start)) {
                next.push_back(range);
                continue;
            }
            if (zoom.start > range.start)
                next.push_back({range.start, zoom.start});
            if (range.end > zoom.end)
                next.push_back({zoom.end, range.end});
        }
        ranges = std::move(next);
    }
    // Lengths are checked only after the last zoom, since any zoom may still shorten a piece.
    std::erase_if(ranges, [](const LiveSamples::TimeRange& range) {
        return !(range.end - range.start >= kShortestSpedUpPiece);
    });
    return ranges;
}

ProjectEdits polished(const ProjectEdits& edits, const std::vector<LiveSample>& samples,
                      const std::vector<double>& keystrokes, std::optional<CanvasAspect> aspect, bool speedsUpPauses,
                      double duration) {
    ProjectEdits result = edits;
    result.aspect = aspect.value_or(edits.aspect);
    std::erase_if(result.zooms,
                  [](const ZoomBlock& zoom) { return !(zoom.isManual && zoom.origin == ZoomOrigin::edited); });

    auto span = LiveSamples::activitySpan(samples, keystrokes);
    if (!span)
        return result;
    const double lower = std::max(0.0, span->start - kActivityLeadIn);
    const double upper = std::min(duration, span->end + kActivityTail);
    // Activity that begins after the end of the recording leaves no span to keep; the
    // cut is left alone then rather than emptied.
    if (!(lower < upper))
        return result;
    result.slices = clippedToSpan(edits.slices, lower, upper);
    if (!speedsUpPauses)
        return result;

    std::vector<LiveSamples::TimeRange> pieces;
    for (const auto& pause : LiveSamples::idleRanges(samples, keystrokes, duration)) {
        // A pause that reaches or crosses either end of the kept span is skipped whole, not
        // shortened.
        if (!(pause.start > lower && pause.end < upper))
            continue;
        auto uncovered = uncoveredPieces(result.zooms, pause.start, pause.end);
        pieces.insert(pieces.end(), uncovered.begin(), uncovered.end());
    }
    for (const auto& piece : pieces) {
        result.slices = SliceEdits::split(result.slices, piece.start);
        result.slices = SliceEdits::split(result.slices, piece.end);
        // split makes no cut within 0.05 s of a slice edge, so the tolerance accepts a slice that
        // sticks out by that much. For piece 5…8 and slice 4.97…20, the split at 5 is refused, the
        // one at 8 gives 4.97…8, and that slice still counts.
        for (auto& slice : result.slices)
            if (slice.start >= piece.start - kCutTolerance && slice.end <= piece.end + kCutTolerance) {
                slice.speed = kPauseSpeed;
                slice.isPauseSpeedup = true;
            }
    }
    return result;
}

}  // namespace mirovan
