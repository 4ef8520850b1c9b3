// Moving, trimming and timing blocks; ranges and snap points of the selection; pauses.
#include "editor/model/EditorBlockTiming.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "model/project/edit/SliceEdits.h"

namespace mirovan {

namespace {

std::string blockKey(const char* prefix, const Uuid& id) { return prefix + id.text(); }

constexpr double kNudgeStep = 1.0 / 60;
// Shifts up to this many seconds count as no move and make no edit.
constexpr double kNoMove = 0.0001;

}  // namespace

EditorBlockTiming::EditorBlockTiming(View view) : m_view(std::move(view)) {}

// Takes are placed in edited time and the other blocks in recording time, so each kind is bounded
// by the length of its own clock.
double EditorBlockTiming::limitFor(BlockKind kind) const {
    return kind == BlockKind::take ? m_view.core.outputDuration() : m_view.core.recordingDuration();
}

void EditorBlockTiming::moveBlock(const BlockRef& ref, bool isMove, double start, double end) {
    // Dragging one block of a multiple selection moves the whole selection. Takes are left out
    // here because their times are on the other clock.
    if (isMove && ref.kind != BlockKind::take && !m_view.extraSelection.get().empty() &&
        m_view.selectedRefs().contains(ref.id)) {
        if (auto range = blockRange(m_view.core.edits(), ref))
            moveGroup(start - range->first);
        return;
    }
    const double limit = limitFor(ref.kind);
    m_view.core.edit(blockKey("move-", ref.id),
                     [&](ProjectEdits& e) { retimeBlock(e, ref, isMove, start, end, limit); });
}

void EditorBlockTiming::moveGroup(double delta) {
    const BlockIds ids = m_view.selectedRefs();
    if (ids.empty() || delta == 0)
        return;
    // The wanted distance may shrink to what the blocks have room for, even to nothing, hence the
    // second check below.
    const double shift = clampedShift(m_view.core.edits(), ids, delta, m_view.core.recordingDuration());
    if (std::abs(shift) > kNoMove)
        editShiftBlocks(ids, shift);
}

void EditorBlockTiming::nudgeSelection(int steps) { moveGroup(steps * kNudgeStep); }

// Trims the selected block at the playhead, or, when the selection is no block, the slice under
// it. With a block from 2 to 6 and the playhead at 3, trimming the start leaves 3 to 6 and
// trimming the end leaves 2 to 3.
void EditorBlockTiming::trimToPlayhead(bool trimStart) {
    const EditTimeline cut = m_view.core.timeline();
    const auto& selected = m_view.core.selection().get();
    if (const auto ref = selected ? selected->blockRef() : std::nullopt) {
        const auto range = blockRange(m_view.core.edits(), *ref);
        if (!range)
            return;
        // The playhead is in edited time, which a take uses as it is; the other blocks need it in
        // recording time.
        const double edge =
            ref->kind == BlockKind::take ? m_view.core.playhead().get() : cut.sourceTime(m_view.core.playhead().get());
        const double start = trimStart ? edge : range->first;
        const double end = trimStart ? range->second : edge;
        const double limit = limitFor(ref->kind);
        m_view.core.edit(blockKey("move-", ref->id),
                         [&](ProjectEdits& e) { retimeBlock(e, *ref, false, start, end, limit); });
        return;
    }
    const double t = cut.sourceTime(m_view.core.playhead().get());
    // Both comparisons are strict, so a playhead exactly on a slice's edge trims nothing.
    auto slice = std::find_if(m_view.core.edits().slices.begin(), m_view.core.edits().slices.end(),
                              [t](const ClipSlice& s) { return s.start < t && t < s.end; });
    if (slice == m_view.core.edits().slices.end())
        return;
    // The id and times are copied out because the edit below changes the slices that the iterator
    // points into.
    const Uuid id = slice->id;
    const double start = trimStart ? t : slice->start;
    const double end = trimStart ? slice->end : t;
    const double limit = m_view.core.recordingDuration();
    m_view.core.edit(blockKey("trim-", id), [&](ProjectEdits& e) { trimSlice(e, id, start, end, limit); });
    // Read again after the edit, since the trim moved everything behind it. The playhead stays on
    // the same recorded moment: with one slice of 0 to 10 at normal speed, trimming the start at 4
    // puts it at 0.
    const EditTimeline changed = m_view.core.timeline();
    m_view.core.setPlayhead(std::min(changed.outputDuration(), changed.clampedOutputTime(t)));
}

// Takes edited seconds and fills in what is missing from the block's present range. For a block at
// 2 to 5, a start of 4 alone gives 4 to 7, a duration of 1 gives 2 to 3, and an end of 6 gives 2
// to 6. A duration wins over an end.
void EditorBlockTiming::setSelectionTiming(const BlockRef& block, std::optional<double> start,
                                           std::optional<double> end, std::optional<double> duration) {
    const auto range = outputRange(block);
    if (!range)
        return;
    const double length = m_view.core.outputDuration();
    double t = std::min(std::max(0.0, start.value_or(range->first)), length);
    double newEnd;
    if (duration)
        newEnd = t + *duration;
    else if (end)
        newEnd = *end;
    else if (!start)
        newEnd = range->second;
    else
        newEnd = range->second - range->first + t;
    // Written as a negation so that a NaN end also falls back to the start.
    if (!(newEnd > t))
        newEnd = t;
    newEnd = std::min(newEnd, length);
    // Converted only after clamping, because the limits above are in edited time.
    if (block.kind != BlockKind::take) {  // takes are placed in edited time
        const EditTimeline cut = m_view.core.timeline();
        t = cut.sourceTime(t);
        newEnd = cut.sourceTime(newEnd);
    }
    // Only a start given alone is a move, which may carry the rest of the selection along;
    // anything else resizes this block.
    moveBlock(block, start && !end && !duration, t, newEnd);
}

std::optional<TimeSpan> EditorBlockTiming::outputRange(const BlockRef& ref) const {
    auto range = blockRange(m_view.core.edits(), ref);
    if (!range)
        return std::nullopt;
    if (ref.kind != BlockKind::take) {
        const EditTimeline cut = m_view.core.timeline();
        range = TimeSpan{cut.clampedOutputTime(range->first), cut.clampedOutputTime(range->second)};
    }
    // A block whose whole span was cut away shrinks to no length in edited time and has no range.
    if (!(range->second > range->first))
        return std::nullopt;
    return range;
}

std::optional<TimeSpan> EditorBlockTiming::selectionRange() const {
    const auto& selected = m_view.core.selection().get();
    if (!selected)
        return std::nullopt;
    if (auto ref = selected->blockRef())
        return outputRange(*ref);
    const EditTimeline cut = m_view.core.timeline();
    std::optional<TimeSpan> range;
    if (auto slice = m_view.selectedSlice()) {
        range = TimeSpan{cut.clampedOutputTime(slice->start), cut.clampedOutputTime(slice->end)};
    } else if (selected->kind == EditorSelection::Kind::music && m_view.core.edits().audio.music) {
        const MusicTrack& music = *m_view.core.edits().audio.music;
        const double length = cut.outputDuration();
        // Until the song's length is known, the programme's length stands in for it.
        const double songLength = m_view.musicDuration.get().value_or(length);
        // A looping song fills the programme to its end. Otherwise it ends when the song does:
        // offset 2, skip 5 and a 30 s song give 2 to 27.
        range = TimeSpan{music.offset, music.loops ? length : std::min(length, music.offset + songLength - music.skip)};
    }
    if (range && !(range->second > range->first))
        return std::nullopt;
    return range;
}

std::vector<double> EditorBlockTiming::snapCandidates() const {
    const EditTimeline cut = m_view.core.timeline();
    std::vector<double> times{0, cut.outputDuration()};
    // The running sum of slice lengths gives each cut's place in edited time. The list is neither
    // sorted nor freed of duplicates.
    double sum = 0;
    for (const ClipSlice& slice : m_view.core.edits().slices) {
        sum += slice.outputLength();
        times.push_back(sum);
    }
    for (BlockKind kind : kAllBlockKinds) {
        for (const BlockSpan& span : blockSpans(m_view.core.edits(), kind)) {
            double start = span.start;
            double end = span.end;
            if (kind != BlockKind::take) {
                start = cut.clampedOutputTime(start);
                end = cut.clampedOutputTime(end);
            }
            // Blocks hidden by cuts have no length here and offer no snap points.
            if (end > start) {
                times.push_back(start);
                times.push_back(end);
            }
        }
    }
    return times;
}

// Gives recording times, unlike snapCandidates, which gives edited ones.
std::vector<double> EditorBlockTiming::blockSnapTimes(const Uuid& dragged) const {
    BlockIds excluded = m_view.selectedRefs();
    // Selected blocks move together, so none may snap to another's edge. A dragged block outside
    // the selection leaves out only itself.
    if (!excluded.contains(dragged))
        excluded = {dragged};
    std::vector<double> times{m_view.core.timeline().sourceTime(m_view.core.playhead().get())};
    for (const TapEvent& tap : m_view.taps)
        times.push_back(tap.time);
    for (BlockKind kind : kMovableBlockKinds) {
        const std::vector<double> edges = blockEdges(m_view.core.edits(), kind, excluded);
        times.insert(times.end(), edges.begin(), edges.end());
    }
    return times;
}

void EditorBlockTiming::stepToSnapPoint(bool forward) {
    // Stopped first, so playback does not carry the playhead away from the point it is put on.
    m_view.playback.stop();
    const auto target =
        nearestEditPoint(snapCandidates(), forward ? EditPointDirection::forward : EditPointDirection::backward,
                         m_view.core.playhead().get());
    if (target)
        m_view.core.setPlayhead(std::min(m_view.core.outputDuration(), *target));
}

void EditorBlockTiming::revealSelection() {
    // With nothing selected, or nothing of it visible, the whole programme is asked for.
    m_view.revealRequest.set(selectionRange().value_or(TimeSpan{0, m_view.core.outputDuration()}));
}

std::vector<LiveSamples::TimeRange> EditorBlockTiming::pendingPauses() const {
    std::vector<LiveSamples::TimeRange> pending;
    for (const LiveSamples::TimeRange& range : m_view.idleRanges) {
        // The middle decides which slice a pause belongs to, so small trims at its edges do not
        // matter. A pause whose middle was cut away is left out.
        const double mid = (range.start + range.end) * 0.5;
        auto slice = std::find_if(m_view.core.edits().slices.begin(), m_view.core.edits().slices.end(),
                                  [mid](const ClipSlice& s) { return s.start <= mid && mid < s.end; });
        // Slices with a speed of their own are skipped, so pauses already sped up are not offered
        // again.
        if (slice != m_view.core.edits().slices.end() && slice->speed == 1)
            pending.push_back(range);
    }
    return pending;
}

void EditorBlockTiming::speedUpPauses() {
    m_view.isPreviewingPauses.set(false);
    // Collected before the edit, which changes the speeds this list depends on.
    const auto pauses = pendingPauses();
    m_view.core.edit(std::nullopt, [&](ProjectEdits& e) { speedUpRanges(e, pauses); });
}

void EditorBlockTiming::editShiftBlocks(const BlockIds& ids, double delta) {
    // The key is the same whichever blocks are moved, unlike the per-block keys of moveBlock.
    m_view.core.edit("group-move", [&](ProjectEdits& e) { shiftBlocks(e, ids, delta); });
}

void EditorBlockTiming::editSplitSlices(double recordingTime) {
    m_view.core.edit(std::nullopt, [&](ProjectEdits& e) { e.slices = SliceEdits::split(e.slices, recordingTime); });
}

void EditorBlockTiming::trimSlice(ProjectEdits& edits, const Uuid& id, double start, double end, double limit) {
    auto& slices = edits.slices;
    auto found = std::find_if(slices.begin(), slices.end(), [&](const ClipSlice& slice) { return slice.id == id; });
    if (found == slices.end())
        return;
    // A slice may grow only into the gap up to its neighbours, or to 0 and `limit` at the ends.
    const double lower = found == slices.begin() ? 0 : std::prev(found)->end;
    const double upper = std::next(found) == slices.end() ? limit : std::next(found)->start;
    start = std::max(start, lower);
    end = std::min(std::max(end, lower + 0.05), upper);
    // The end is settled first and the start gives way to keep 0.05 s. Between bounds 2 and 8, a
    // start of 7.99 with an end of 7 becomes 6.95 to 7.
    start = std::min(start, end - 0.05);
    found->start = start;
    found->end = end;
}

void EditorBlockTiming::speedUpRanges(ProjectEdits& edits, const std::vector<LiveSamples::TimeRange>& ranges) {
    for (const LiveSamples::TimeRange& range : ranges) {
        // Splitting at both ends gives the pause slices of its own, so the speed does not spill
        // over to the footage around it.
        edits.slices = SliceEdits::split(edits.slices, range.start);
        edits.slices = SliceEdits::split(edits.slices, range.end);
        for (ClipSlice& slice : edits.slices) {
            // Allows 0.05 s at each side: for a pause from 3 to 5, a slice from 2.96 to 5.04 still
            // counts. Several slices inside one pause are all sped up.
            if (slice.start >= range.start - 0.05 && slice.end <= range.end + 0.05) {
                slice.speed = 4;
                slice.isPauseSpeedup = true;
            }
        }
    }
}

}  // namespace mirovan
