// Moving, trimming and timing blocks; ranges and snap points of the selection; pauses.
#include "editor/model/EditorModel.h"

#include <cmath>

namespace mirovan {

namespace {

std::string blockKey(const char* prefix, const Uuid& id) { return prefix + id.text(); }

// One nudge is a sixtieth of a second.
constexpr double kNudgeStep = 1.0 / 60;
// Shifts of this many seconds or less count as no move.
constexpr double kNoMove = 0.0001;

}  // namespace

// Takes are timed on the edited output, the other blocks on the recording. The two kinds of time
// must not be mixed: times passed to `moveBlock` and `retimeBlock` are in the block's own kind.
double EditorModel::limitFor(BlockKind kind) const {
    return kind == BlockKind::take ? outputDuration() : recordingDuration();
}

// Moving a block that belongs to a multi-selection moves the whole group by the same distance. A
// trim, or a move of a take, changes that one block only.
void EditorModel::moveBlock(const BlockRef& ref, bool isMove, double start, double end) {
    if (isMove && ref.kind != BlockKind::take && !m_extraSelection.get().empty() &&
        selectedRefs().contains(ref.id)) {
        // The distance is measured from the stored start, so `end` plays no part in a group move.
        if (auto range = blockRange(m_storedEdits, ref))
            moveGroup(start - range->first);
        return;
    }
    const double limit = limitFor(ref.kind);
    edit(blockKey("move-", ref.id), [&](ProjectEdits& e) { retimeBlock(e, ref, isMove, start, end, limit); });
}

void EditorModel::moveGroup(double delta) {
    const BlockIds ids = selectedRefs();
    if (ids.empty() || delta == 0)
        return;
    // The shift is cut down for the group as a whole, so its blocks keep their distances. If next
    // to nothing remains, no edit is made.
    const double shift = clampedShift(m_storedEdits, ids, delta, recordingDuration());
    if (std::abs(shift) > kNoMove)
        editShiftBlocks(ids, shift);
}

// Negative steps go back in time; three steps forward are 0.05 s.
void EditorModel::nudgeSelection(int steps) { moveGroup(steps * kNudgeStep); }

// Moves one edge of the selected block to the playhead. With no block selected it trims the slice
// under the playhead instead, even if something else, such as the song, is selected.
void EditorModel::trimToPlayhead(bool trimStart) {
    const EditTimeline cut = timeline();
    const auto& selected = m_selection.get();
    if (const auto ref = selected ? selected->blockRef() : std::nullopt) {
        const auto range = blockRange(m_storedEdits, *ref);
        if (!range)
            return;
        const double edge = ref->kind == BlockKind::take ? m_playhead.get() : cut.sourceTime(m_playhead.get());
        const double start = trimStart ? edge : range->first;
        const double end = trimStart ? range->second : edge;
        const double limit = limitFor(ref->kind);
        edit(blockKey("move-", ref->id), [&](ProjectEdits& e) { retimeBlock(e, *ref, false, start, end, limit); });
        return;
    }
    const double t = cut.sourceTime(m_playhead.get());
    // Both comparisons are strict, so a playhead exactly on a cut trims nothing and no slice can
    // be left empty by this.
    auto slice = std::find_if(m_storedEdits.slices.begin(), m_storedEdits.slices.end(),
                              [t](const ClipSlice& s) { return s.start < t && t < s.end; });
    if (slice == m_storedEdits.slices.end())
        return;
    const Uuid id = slice->id;
    const double start = trimStart ? t : slice->start;
    const double end = trimStart ? slice->end : t;
    const double limit = recordingDuration();
    edit(blockKey("trim-", id), [&](ProjectEdits& e) { trimSlice(e, id, start, end, limit); });
    // The trim changes how recording time maps to output time, so the timeline is made anew. If a
    // single slice from 0 to 10 at normal speed loses its first 4 seconds, the playhead goes from
    // 4 to 0 and shows the same moment.
    const EditTimeline changed = timeline();
    setPlayhead(std::min(changed.outputDuration(), changed.clampedOutputTime(t)));
}

// Takes output times. A duration wins over an end, and a start alone moves the block at its old
// length. For a block from 2 to 5, start 4 gives 4 to 7, end 4 gives 2 to 4, and duration 2 gives
// 2 to 4.
void EditorModel::setSelectionTiming(std::optional<double> start, std::optional<double> end,
                                     std::optional<double> duration) {
    const auto& selected = m_selection.get();
    const auto ref = selected ? selected->blockRef() : std::nullopt;
    const auto range = ref ? selectionRange() : std::nullopt;
    if (!range)
        return;
    const double length = outputDuration();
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
    // Written as a negation so that an end that is not a number is caught too.
    if (!(newEnd > t))
        newEnd = t;
    newEnd = std::min(newEnd, length);
    // Blocks other than takes are stored in recording time, so both ends are converted after they
    // have been limited to the output's length.
    if (ref->kind != BlockKind::take) {
        const EditTimeline cut = timeline();
        t = cut.sourceTime(t);
        newEnd = cut.sourceTime(newEnd);
    }
    moveBlock(*ref, start && !end && !duration, t, newEnd);
}

// Gives no range when both ends map to the same output time, as for a block that lies wholly
// within a cut.
std::optional<TimeSpan> EditorModel::outputRange(const BlockRef& ref) const {
    auto range = blockRange(m_storedEdits, ref);
    if (!range)
        return std::nullopt;
    if (ref.kind != BlockKind::take) {
        const EditTimeline cut = timeline();
        range = TimeSpan{cut.clampedOutputTime(range->first), cut.clampedOutputTime(range->second)};
    }
    if (!(range->second > range->first))
        return std::nullopt;
    return range;
}

std::optional<TimeSpan> EditorModel::selectionRange() const {
    const auto& selected = m_selection.get();
    if (!selected)
        return std::nullopt;
    if (auto ref = selected->blockRef())
        return outputRange(*ref);
    const EditTimeline cut = timeline();
    std::optional<TimeSpan> range;
    if (auto slice = selectedSlice()) {
        range = TimeSpan{cut.clampedOutputTime(slice->start), cut.clampedOutputTime(slice->end)};
    } else if (selected->kind == EditorSelection::Kind::music && m_storedEdits.audio.music) {
        const MusicTrack& music = *m_storedEdits.audio.music;
        const double length = cut.outputDuration();
        // Until the song's length is known the edit's length stands in for it. In an edit of 60 s,
        // a 30 s song at offset 10 with 5 s skipped runs from 10 to 35; a looping one runs to 60.
        const double songLength = view.musicDuration.get().value_or(length);
        range = TimeSpan{music.offset, music.loops ? length : std::min(length, music.offset + songLength - music.skip)};
    }
    if (range && !(range->second > range->first))
        return std::nullopt;
    return range;
}

// All times are in output time. The running sum marks the cuts: slices lasting 3 and 2 s give 3
// and 5. The list is unsorted and can hold a time twice.
std::vector<double> EditorModel::snapCandidates() const {
    const EditTimeline cut = timeline();
    std::vector<double> times{0, cut.outputDuration()};
    double sum = 0;
    for (const ClipSlice& slice : m_storedEdits.slices) {
        sum += slice.outputLength();
        times.push_back(sum);
    }
    for (BlockKind kind : kAllBlockKinds) {
        for (const BlockSpan& span : blockSpans(m_storedEdits, kind)) {
            double start = span.start;
            double end = span.end;
            if (kind != BlockKind::take) {
                start = cut.clampedOutputTime(start);
                end = cut.clampedOutputTime(end);
            }
            if (end > start) {
                times.push_back(start);
                times.push_back(end);
            }
        }
    }
    return times;
}

// Unlike `snapCandidates`, works in recording time. The dragged blocks' own edges are left out so
// they don't snap to themselves; a block outside the selection leaves out only itself.
std::vector<double> EditorModel::blockSnapTimes(const Uuid& dragged) const {
    BlockIds excluded = selectedRefs();
    if (!excluded.contains(dragged))
        excluded = {dragged};
    std::vector<double> times{timeline().sourceTime(m_playhead.get())};
    for (const TapEvent& tap : m_activity.taps)
        times.push_back(tap.time);
    for (BlockKind kind : kMovableBlockKinds) {
        const std::vector<double> edges = blockEdges(m_storedEdits, kind, excluded);
        times.insert(times.end(), edges.begin(), edges.end());
    }
    return times;
}

void EditorModel::stepToSnapPoint(bool forward) {
    m_playback.stop();
    const auto target = nearestEditPoint(
        snapCandidates(), forward ? EditPointDirection::forward : EditPointDirection::backward, m_playhead.get());
    if (target)
        setPlayhead(std::min(outputDuration(), *target));
}

// Falls back to the whole edit when the selection has no range.
void EditorModel::revealSelection() {
    view.revealRequest.set(selectionRange().value_or(TimeSpan{0, outputDuration()}));
}

std::vector<LiveSamples::TimeRange> EditorModel::pendingPauses() const {
    std::vector<LiveSamples::TimeRange> pending;
    for (const LiveSamples::TimeRange& range : m_activity.idleRanges) {
        // The pause's middle decides which slice it belongs to. A pause from 4 to 6 belongs to a
        // slice starting at 5, not to one ending there. Slices whose speed is no longer 1 are
        // passed over, so a pause already sped up isn't offered again.
        const double mid = (range.start + range.end) * 0.5;
        auto slice = std::find_if(m_storedEdits.slices.begin(), m_storedEdits.slices.end(),
                                  [mid](const ClipSlice& s) { return s.start <= mid && mid < s.end; });
        if (slice != m_storedEdits.slices.end() && slice->speed == 1)
            pending.push_back(range);
    }
    return pending;
}

void EditorModel::speedUpPauses() {
    view.isPreviewingPauses.set(false);
    // Collected before the edit begins, so the list doesn't shift while slices are being changed.
    const auto pauses = pendingPauses();
    edit(std::nullopt, [&](ProjectEdits& e) { speedUpRanges(e, pauses); });
}

}  // namespace mirovan
