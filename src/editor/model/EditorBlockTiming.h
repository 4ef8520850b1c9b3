#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorPlayback.h"
#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/EditOperations.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/recording/TapEvent.h"
#include "platform/core/Signal.h"

namespace mirovan {

// Moving, trimming and timing blocks; the ranges and snap points of the selection; the
// pauses of the recording sped up. A handle the editor makes on demand: it keeps nothing
// of its own.
class EditorBlockTiming {
public:
    struct View {
        EditorCore& core;
        EditorPlayback& playback;
        const std::vector<TapEvent>& taps;
        const std::vector<LiveSamples::TimeRange>& idleRanges;
        const Observed<BlockIds>& extraSelection;
        // The song's length once the timeline has read it.
        const Observed<std::optional<double>>& musicDuration;
        Observed<std::optional<TimeSpan>>& revealRequest;
        Observed<bool>& isPreviewingPauses;
        // The ids of the selected block and the extra selection; none without a block
        // that can join a multi-selection.
        std::function<BlockIds()> selectedRefs;
        std::function<std::optional<ClipSlice>()> selectedSlice;
    };

    explicit EditorBlockTiming(View view);

    void moveBlock(const BlockRef& ref, bool isMove, double start, double end);
    void moveGroup(double delta);
    void nudgeSelection(int steps);
    void trimToPlayhead(bool trimStart);
    // Typed timing for `block`, the selected block whose fields were typed in (output
    // seconds, one value at a time): it stays that block's even when the selection has
    // moved on before the field commits.
    void setSelectionTiming(const BlockRef& block, std::optional<double> start, std::optional<double> end,
                            std::optional<double> duration);
    std::optional<TimeSpan> selectionRange() const;
    std::optional<TimeSpan> outputRange(const BlockRef& ref) const;
    std::vector<double> snapCandidates() const;
    // Recording times a dragged block snaps to.
    std::vector<double> blockSnapTimes(const Uuid& dragged) const;
    void stepToSnapPoint(bool forward);
    void revealSelection();

    // The pauses of the recording still played at normal speed.
    std::vector<LiveSamples::TimeRange> pendingPauses() const;
    void speedUpPauses();

    // The specialised edits.
    void editShiftBlocks(const BlockIds& ids, double delta);
    void editSplitSlices(double recordingTime);

    // Changes of a document, for edit().
    static void trimSlice(ProjectEdits& edits, const Uuid& id, double start, double end, double limit);
    static void speedUpRanges(ProjectEdits& edits, const std::vector<LiveSamples::TimeRange>& ranges);

private:
    double limitFor(BlockKind kind) const;

    View m_view;
};

}  // namespace mirovan
