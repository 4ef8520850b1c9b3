/*
 * Finds, copies, moves, trims and removes the timed blocks of an edit, and places the webcam
 * bubble. Most operations go through blockSpans, which reduces a kind's list to ids and times, and
 * then change the real block by looking its id up again. Camera takes store a start and a length
 * instead of an end, so they get branches of their own. A group move is meant to take two steps:
 * clampedShift finds the permitted distance, then shiftBlocks applies it without further checks.
 */
#include "model/project/edit/EditOperations.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace mirovan {

namespace {

// Slack in seconds: blocks that touch but for rounding still count as neighbours, and a take's
// start counts as moved only beyond it.
constexpr double kTouchTolerance = 0.0001;

// Calls `visit` with the list of a movable kind; takes have no span list of this shape.
template <class Edits, class Visit>
void withSpanList(Edits& edits, BlockKind kind, Visit&& visit) {
    // `visit` is compiled for all four list types, so it may use only what they share unless it
    // branches on the type.
    switch (kind) {
    case BlockKind::zoom: visit(edits.zooms); break;
    case BlockKind::mask: visit(edits.masks); break;
    case BlockKind::caption: visit(edits.captions); break;
    case BlockKind::webcamCue: visit(edits.webcamCues); break;
    case BlockKind::take: break;
    }
}

template <SpanBlock Block>
void appendSorted(std::vector<Block>& list, const std::vector<Block>& added) {
    list.insert(list.end(), added.begin(), added.end());
    // Sorts the whole list, so existing blocks that were out of order are put in order as well.
    std::stable_sort(list.begin(), list.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
}

template <SpanBlock Block>
std::vector<Block> selected(const std::vector<Block>& list, const BlockIds& ids) {
    std::vector<Block> result;
    for (const auto& block : list)
        if (ids.count(block.id))
            result.push_back(block);
    return result;
}

std::vector<TimeSpan> neighbourSpans(const ProjectEdits& edits, const BlockRef& ref) {
    std::vector<TimeSpan> spans;
    // The block itself must be left out, or it would get in the way of its own move.
    for (const auto& span : blockSpans(edits, ref.kind))
        if (span.id != ref.id)
            spans.emplace_back(span.start, span.end);
    return spans;
}

void moveKeyframe(WebcamKeyframe& move, Point delta, double sizeRatio, double stretchRatio) {
    // The limits here match those for the base bubble in moveWebcam; change them together.
    move.center = {std::clamp(move.center.x + delta.x, 0.0, 1.0), std::clamp(move.center.y + delta.y, 0.0, 1.0)};
    move.size = std::clamp(move.size * sizeRatio, 0.15, 0.5);
    move.stretch = std::clamp(move.stretch * stretchRatio, 0.6, 2.4);
}

}  // namespace

std::vector<BlockSpan> blockSpans(const ProjectEdits& edits, BlockKind kind) {
    std::vector<BlockSpan> spans;
    if (kind == BlockKind::take) {
        for (const auto& take : edits.cameraTakes)
            spans.push_back({take.id, take.start, take.start + take.length});
        return spans;
    }
    withSpanList(edits, kind, [&](const auto& list) {
        for (const auto& block : list)
            spans.push_back({block.id, block.start, block.end});
    });
    return spans;
}

std::optional<TimeSpan> blockRange(const ProjectEdits& edits, const BlockRef& ref) {
    for (const auto& span : blockSpans(edits, ref.kind))
        if (span.id == ref.id)
            return TimeSpan{span.start, span.end};
    return std::nullopt;
}

std::vector<BlockRef> blockRefs(const ProjectEdits& edits, BlockKind kind) {
    std::vector<BlockRef> refs;
    for (const auto& span : blockSpans(edits, kind))
        refs.push_back({kind, span.id});
    return refs;
}

std::vector<BlockRef> allBlockRefs(const ProjectEdits& edits) {
    std::vector<BlockRef> refs;
    for (BlockKind kind : kMovableBlockKinds) {
        auto ofKind = blockRefs(edits, kind);
        refs.insert(refs.end(), ofKind.begin(), ofKind.end());
    }
    return refs;
}

std::optional<BlockRef> findBlock(const ProjectEdits& edits, const Uuid& id) {
    for (BlockKind kind : kAllBlockKinds)
        for (const auto& span : blockSpans(edits, kind))
            if (span.id == id)
                return BlockRef{kind, id};
    return std::nullopt;
}

std::vector<double> blockEdges(const ProjectEdits& edits, BlockKind kind, const BlockIds& excluding) {
    std::vector<double> edges;
    for (const auto& span : blockSpans(edits, kind)) {
        if (excluding.count(span.id))
            continue;
        edges.push_back(span.start);
        edges.push_back(span.end);
    }
    return edges;
}

BlockClipboard copySelection(const ProjectEdits& edits, const BlockIds& ids) {
    return {selected(edits.zooms, ids), selected(edits.masks, ids), selected(edits.captions, ids),
            selected(edits.webcamCues, ids)};
}

void insertBlocks(ProjectEdits& edits, const std::vector<ZoomBlock>& zooms, const std::vector<MaskRegion>& masks,
                  const std::vector<CaptionLine>& captions, const std::vector<WebcamCue>& cues) {
    appendSorted(edits.zooms, zooms);
    edits.masks.insert(edits.masks.end(), masks.begin(), masks.end());
    appendSorted(edits.captions, captions);
    appendSorted(edits.webcamCues, cues);
    // Pasting only captions, masks or cues leaves the camera mode alone.
    if (!zooms.empty())
        edits.cameraMode = CameraMode::zoomBlocks;
}

void removeBlock(ProjectEdits& edits, const BlockRef& ref) {
    auto removeFrom = [&](auto& list) {
        std::erase_if(list, [&](const auto& block) { return block.id == ref.id; });
    };
    if (ref.kind == BlockKind::take)
        removeFrom(edits.cameraTakes);
    else
        withSpanList(edits, ref.kind, removeFrom);
}

void removeBlocks(ProjectEdits& edits, const BlockIds& ids) {
    for (BlockKind kind : kAllBlockKinds)
        for (const auto& ref : blockRefs(edits, kind))
            if (ids.count(ref.id))
                removeBlock(edits, ref);
}

void setBlockTimes(ProjectEdits& edits, const BlockRef& ref, double start, double end) {
    withSpanList(edits, ref.kind, [&](auto& list) {
        auto block = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.id == ref.id; });
        if (block == list.end())
            return;
        block->start = start;
        block->end = end;
        // Needs `if constexpr`: CaptionLine has no origin, so a plain `if` would not compile for
        // it.
        if constexpr (std::is_same_v<std::decay_t<decltype(*block)>, ZoomBlock>)
            if (block->origin == ZoomOrigin::suggested)
                block->origin = ZoomOrigin::edited;
    });
}

// Narrows the shift block by block, so the tightest one decides for the whole selection. With a
// duration of 20, a selected block at 5 to 8 between others at 2 to 4 and 10 to 12 may move from
// -1 to +2, so a delta of 5 returns 2. Without selected movable blocks, delta comes back
// unchanged.
double clampedShift(const ProjectEdits& edits, const BlockIds& ids, double delta, double duration) {
    double d = delta;
    for (BlockKind kind : kMovableBlockKinds) {
        std::vector<BlockSpan> chosen, others;
        for (const auto& span : blockSpans(edits, kind))
            (ids.count(span.id) ? chosen : others).push_back(span);
        // Masks may overlap anything, so only the time base holds them.
        if (kind == BlockKind::mask)
            others.clear();
        for (const auto& span : chosen) {
            double lower = 0, upper = duration;
            bool hasLower = false, hasUpper = false;
            for (const auto& other : others) {
                // An unselected block that overlaps this one by more than the tolerance passes
                // neither test and so limits neither side.
                if (other.end <= span.start + kTouchTolerance) {
                    lower = hasLower ? std::max(lower, other.end) : other.end;
                    hasLower = true;
                }
                if (other.start >= span.end - kTouchTolerance) {
                    upper = hasUpper ? std::min(upper, other.start) : other.start;
                    hasUpper = true;
                }
            }
            // The upper bound is applied last and wins if the two conflict.
            d = std::min(upper - span.end, std::max(d, lower - span.start));
        }
    }
    return d;
}

void shiftBlocks(ProjectEdits& edits, const BlockIds& ids, double delta) {
    for (BlockKind kind : kMovableBlockKinds)
        for (const auto& span : blockSpans(edits, kind))
            if (ids.count(span.id))
                setBlockTimes(edits, {kind, span.id}, span.start + delta, span.end + delta);
}

void retimeBlock(ProjectEdits& edits, const BlockRef& ref, bool keepsLength, double start, double end, double limit) {
    switch (ref.kind) {
    case BlockKind::zoom:
    case BlockKind::caption:
    case BlockKind::webcamCue: {
        if (!blockRange(edits, ref))
            return;
        auto [s, e] = fitBetweenNeighbours(neighbourSpans(edits, ref), keepsLength, start, end, limit);
        // When the gap is too short the block keeps its old times.
        if (e - s >= kShortestTimelineBlock)
            setBlockTimes(edits, ref, s, e);
        return;
    }
    case BlockKind::mask: {
        auto current = blockRange(edits, ref);
        if (!current)
            return;
        double s = std::min(limit, std::max(0.0, start));
        if (keepsLength) {
            double length = current->second - current->first;
            // With a limit of 10, a 4 s mask dropped at 8 lands at 6 to 10. One longer than the
            // limit starts at 0 and keeps its length.
            s = std::min(s, std::max(0.0, limit - length));
            setBlockTimes(edits, ref, s, s + length);
            return;
        }
        // An end too close to the start is pushed out to the shortest length, then cut at the
        // limit. With a limit of 10, a start of 9.9 leaves only 0.1 s, so the trim is refused.
        double e = std::min(limit, std::max(end, s + kShortestTimelineBlock));
        if (e - s >= kShortestTimelineBlock)
            setBlockTimes(edits, ref, s, e);
        return;
    }
    case BlockKind::take: {
        auto take = std::find_if(edits.cameraTakes.begin(), edits.cameraTakes.end(),
                                 [&](const CameraTake& t) { return t.id == ref.id; });
        if (take == edits.cameraTakes.end())
            return;
        if (keepsLength) {
            // Offset and length stay as they are, so the same media plays at another edited time.
            // Other takes do not block the move.
            take->start = std::min(std::max(0.0, limit - take->length), std::max(0.0, start));
        } else if (std::abs(start - take->start) > kTouchTolerance) {
            // The take cannot begin before its own first frame nor shrink below 0.3 s.
            double u = std::max(start - take->start, -take->offset);
            u = std::min(u, take->length - kShortestTimelineBlock);
            // The three change together so that the take's end and the media shown at each
            // remaining moment stay put. A take at start 5, offset 1, length 4 dragged to 3 has
            // only 1 s of earlier media, so it becomes start 4, offset 0, length 5, still ending
            // at 9.
            take->start += u;
            take->offset += u;
            take->length -= u;
        } else {
            // A take left past the edit's end by a cut has no room to trim into: refused,
            // since a negative length would make the whole document unreadable.
            const double length = std::min({limit - take->start, take->duration - take->offset,
                                            std::max(kShortestTimelineBlock, end - take->start)});
            if (length >= kShortestTimelineBlock)
                take->length = length;
        }
        return;
    }
    }
}

WebcamBubble webcamPlacementAt(const ProjectEdits& edits, double sourceTime, double outputTime) {
    if (auto take = CameraTake::takeAt(edits.cameraTakes, outputTime)) {
        // A take without moves shows the base bubble, not the project's moves, which are keyed to
        // recording time.
        if (take->moves.empty())
            return edits.webcam;
        // Converts edited time to the take's media time: 13 s in a take with start 10 and offset 2
        // is 5 s.
        return applyingMoves(edits.webcam, take->moves, outputTime - take->start + take->offset);
    }
    return applyingMoves(edits.webcam, edits.webcamMoves, sourceTime);
}

void moveWebcam(ProjectEdits& edits, const WebcamBubble& bubble, double sourceTime, double outputTime) {
    // Must be read before anything changes, since the shift and ratios are measured from it.
    WebcamBubble current = webcamPlacementAt(edits, sourceTime, outputTime);
    Point delta{bubble.center.x - current.center.x, bubble.center.y - current.center.y};
    // A current size of zero would divide by zero, so the sizes are then left unscaled.
    double sizeRatio = current.size > 0 ? bubble.size / current.size : 1;
    double stretchRatio = current.stretch > 0 ? bubble.stretch / current.stretch : 1;

    WebcamBubble& base = edits.webcam;
    base.center = {std::clamp(base.center.x + delta.x, 0.0, 1.0), std::clamp(base.center.y + delta.y, 0.0, 1.0)};
    base.size = std::clamp(base.size * sizeRatio, 0.15, 0.5);
    base.stretch = std::clamp(base.stretch * stretchRatio, 0.6, 2.4);
    // Scaling by ratio keeps the keyframes' differences until a limit is met: growing the bubble
    // from 0.3 to 0.45 is a factor of 1.5, which takes a keyframe of 0.2 to 0.3 but stops one of
    // 0.4 at 0.5.
    for (auto& move : edits.webcamMoves)
        moveKeyframe(move, delta, sizeRatio, stretchRatio);
    for (auto& take : edits.cameraTakes)
        for (auto& move : take.moves)
            moveKeyframe(move, delta, sizeRatio, stretchRatio);
}

}  // namespace mirovan
