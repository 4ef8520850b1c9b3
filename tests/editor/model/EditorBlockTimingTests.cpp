// Moving, trimming and timing blocks, the selection's range and snap points, slices split
// and trimmed, and the pauses sped up.
#include "editor/model/EditorBlockTiming.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/model/BlockEditingSupport.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

class EditorBlockTimingTest : public BlockEditingTest {};

TEST_F(EditorBlockTimingTest, MovesFollowTheirKindsRules) {
    open(30);
    const CaptionLine left = captionAt(2, 4);
    const CaptionLine right = captionAt(6, 8);
    const ZoomBlock zoom = zoomAt(10, 12);
    const MaskRegion mask = maskAt(20, 25);
    set([&](ProjectEdits& e) {
        e.captions = {left, right};
        e.zooms = {zoom};
        e.masks = {mask};
    });
    // Dragged against its neighbour, a caption stops there with its length kept.
    model->timing().moveBlock({BlockKind::caption, left.id}, true, 5, 7);
    EXPECT_EQ(model->edits().captions[0].start, 4);
    EXPECT_EQ(model->edits().captions[0].end, 6);
    // A zoom resized below 0.3 s stays as it was; a mask is widened to 0.3 s.
    model->timing().moveBlock({BlockKind::zoom, zoom.id}, false, 10, 10.1);
    EXPECT_EQ(model->edits().zooms[0].end, 12);
    model->timing().moveBlock({BlockKind::mask, mask.id}, false, 20, 20.1);
    EXPECT_NEAR(model->edits().masks[0].end, 20.3, 1e-9);
}

TEST_F(EditorBlockTimingTest, AGroupMovesTogetherAsFarAsItsNeighboursLet) {
    open(30);
    const ZoomBlock a = zoomAt(5, 6);
    const ZoomBlock blocker = zoomAt(9, 10);
    const CaptionLine b = captionAt(5, 7);
    const MaskRegion c = maskAt(0.5, 3);
    set([&](ProjectEdits& e) {
        e.zooms = {a, blocker};
        e.captions = {b};
        e.masks = {c};
    });
    model->selecting().selectBlock(EditorSelection::zoom(a.id), false);
    model->selecting().selectBlock(EditorSelection::caption(b.id), true);
    model->timing().moveBlock({BlockKind::caption, b.id}, true, 7, 9);  // wants +2, the blocker allows +2
    EXPECT_EQ(model->edits().zooms[0].start, 7);
    EXPECT_EQ(model->edits().captions[0].start, 7);
    EXPECT_EQ(model->history().lastKey, "group-move");
    model->timing().moveGroup(2);  // the zoom now ends 1 s before the blocker
    EXPECT_EQ(model->edits().zooms[0].start, 8);
    // A mask at 0.5 s dragged 2 s left moves by 0.5 s.
    model->selecting().selectBlock(EditorSelection::mask(c.id), true);
    model->timing().moveGroup(-2);
    EXPECT_NEAR(model->edits().masks[0].start, 0, 1e-9);
    // Nothing selected, or a slice: nudging changes nothing.
    model->setSelection(std::nullopt);
    const auto before = model->edits();
    model->timing().nudgeSelection(10);
    EXPECT_EQ(model->edits(), before);
}

TEST_F(EditorBlockTimingTest, TrimmingToThePlayhead) {
    open(30);
    const ZoomBlock zoom = zoomAt(4, 10);
    set([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    model->setPlayhead(6);
    model->timing().trimToPlayhead(true);
    EXPECT_EQ(model->edits().zooms[0].start, 6);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 6);
    // No block selected: the slice under the playhead is trimmed and the playhead follows.
    model->setSelection(std::nullopt);
    model->setPlayhead(5);
    model->timing().trimToPlayhead(true);
    EXPECT_EQ(model->edits().slices[0].start, 5);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 0);
}

TEST_F(EditorBlockTimingTest, TypedTimingAndSnapStepping) {
    open(30);
    const ZoomBlock zoom = zoomAt(4, 6);
    set([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    const BlockRef ref = *model->selection().get()->blockRef();
    model->timing().setSelectionTiming(ref, 10, std::nullopt, std::nullopt);
    EXPECT_EQ(model->edits().zooms[0].start, 10);
    EXPECT_EQ(model->edits().zooms[0].end, 12);
    model->timing().setSelectionTiming(ref, std::nullopt, std::nullopt, 5);
    EXPECT_EQ(model->edits().zooms[0].end, 15);
    model->setPlayhead(0.0005);
    set([&](ProjectEdits& e) { e.zooms.push_back(zoomAt(0.001, 1)); });
    model->timing().stepToSnapPoint(true);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 1);
    model->timing().revealSelection();
    EXPECT_EQ(model->view.revealRequest.get(), (TimeSpan{10, 15}));
}

TEST_F(EditorBlockTimingTest, PausesAreSpedUpOnceInOneStep) {
    RecordingLog log;
    for (int i = 0; i <= 300; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        sample.pointer = Point{0.5, 0.5};
        sample.isPressed = i < 5 || i > 295;
        log.samples.push_back(sample);
    }
    open(30, log);
    model->view.isPreviewingPauses.set(true);
    ASSERT_FALSE(model->timing().pendingPauses().empty());
    model->timing().speedUpPauses();
    EXPECT_FALSE(model->view.isPreviewingPauses.get());
    EXPECT_TRUE(model->timing().pendingPauses().empty());
    const auto steps = model->history().undoStack.size();
    model->timing().speedUpPauses();
    EXPECT_EQ(model->history().undoStack.size(), steps);
    EXPECT_TRUE(std::any_of(model->edits().slices.begin(), model->edits().slices.end(),
                            [](const ClipSlice& s) { return s.isPauseSpeedup && s.speed == 4; }));
    model->undo();
    EXPECT_EQ(model->edits().slices.size(), 1u);
}

TEST_F(EditorBlockTimingTest, SliceChanges) {
    ProjectEdits edits;
    edits.slices = {{Uuid::random(), 0, 30, 1, false, false}};
    EditorBlockTiming::speedUpRanges(edits, {{10, 12}});
    ASSERT_EQ(edits.slices.size(), 3u);
    EXPECT_EQ(edits.slices[1].start, 10);
    EXPECT_EQ(edits.slices[1].end, 12);
    EXPECT_EQ(edits.slices[1].speed, 4);
    EXPECT_TRUE(edits.slices[1].isPauseSpeedup);
    EXPECT_EQ(edits.slices[2].speed, 1);
    // A slice asked to end before its start is left 0.05 s long.
    EditorBlockTiming::trimSlice(edits, edits.slices[1].id, 11, 9, 30);
    EXPECT_NEAR(edits.slices[1].end - edits.slices[1].start, 0.05, 1e-9);
}

// A trimmed slice stays between its neighbours and within the recording, whatever edges
// the drag asks for, and its neighbours never move.
TEST_F(EditorBlockTimingTest, TrimmingASliceNeverOverlapsItsNeighbours) {
    struct Case {
        std::size_t slice;
        double start, end;
        double wantStart, wantEnd;
    };
    // Slices 0…10, 12…20 and 20…30 of a 30-second recording.
    const Case cases[] = {
        {1, 8, 16, 10, 16},  // the start dragged into the gap and past the slice before
        {1, 13, 25, 13, 20},  // the end dragged over the slice after
        {1, 5, 28, 10, 20},  // both edges over both neighbours
        {1, 19.99, 19, 18.95, 19},  // an end before the start: 0.05 s before that end
        {1, 15, 9, 10, 10.05},  // an end before the start, against the slice before
        {0, -3, 4, 0, 4},  // the first slice before the recording's start
        {2, 18, 40, 20, 30},  // the last slice past the recording's end
    };
    for (const Case& c : cases) {
        ProjectEdits edits;
        edits.slices = {{Uuid::random(), 0, 10, 1, false, false},
                        {Uuid::random(), 12, 20, 1, false, false},
                        {Uuid::random(), 20, 30, 1, false, false}};
        const ProjectEdits before = edits;
        EditorBlockTiming::trimSlice(edits, edits.slices[c.slice].id, c.start, c.end, 30);
        const auto& slices = edits.slices;
        ASSERT_EQ(slices.size(), 3u);
        EXPECT_NEAR(slices[c.slice].start, c.wantStart, 1e-9) << c.slice << ": " << c.start << "…" << c.end;
        EXPECT_NEAR(slices[c.slice].end, c.wantEnd, 1e-9) << c.slice << ": " << c.start << "…" << c.end;
        for (std::size_t i = 0; i < slices.size(); ++i) {
            if (i != c.slice) {
                EXPECT_EQ(slices[i], before.slices[i]) << "neighbour " << i << " moved";
            }
            if (i > 0) {
                EXPECT_LE(slices[i - 1].end, slices[i].start + 1e-12)
                    << "slices " << i - 1 << " and " << i << " overlap";
            }
        }
    }
}

// A dragged block snaps to the playhead, the taps and the edges of the blocks that do not
// move with it: itself, or the whole multi-selection it belongs to.
TEST_F(EditorBlockTimingTest, ADraggedBlockSnapsToThePlayheadTapsAndTheEdgesOfBlocksStayingPut) {
    RecordingLog log;
    for (int i = 0; i <= 300; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        sample.pointer = Point{0.5, 0.5};
        sample.isPressed = i == 51 || i == 141;
        log.samples.push_back(sample);
    }
    open(30, log);
    ASSERT_EQ(model->activity().taps.size(), 2u);
    const ZoomBlock a = zoomAt(2, 4);
    const ZoomBlock b = zoomAt(10, 12);
    const CaptionLine c = captionAt(6, 8);
    set([&](ProjectEdits& e) {
        e.zooms = {a, b};
        e.captions = {c};
    });
    model->setPlayhead(1);
    const auto snapsOf = [&](const Uuid& dragged) {
        std::vector<double> times = model->timing().blockSnapTimes(dragged);
        std::sort(times.begin(), times.end());
        return times;
    };
    const auto expected = [&](std::vector<double> edges) {
        edges.push_back(1);
        for (const TapEvent& tap : model->activity().taps)
            edges.push_back(tap.time);
        std::sort(edges.begin(), edges.end());
        return edges;
    };
    EXPECT_EQ(snapsOf(a.id), expected({10, 12, 6, 8}));
    model->selecting().selectBlock(EditorSelection::zoom(a.id), false);
    model->selecting().selectBlock(EditorSelection::caption(c.id), true);
    model->setPlayhead(1);  // selecting moved it into the caption
    EXPECT_EQ(snapsOf(a.id), expected({10, 12}));
    EXPECT_EQ(snapsOf(b.id), expected({2, 4, 6, 8}));
}

TEST_F(EditorBlockTimingTest, SplittingASliceIsOneUndoStepAndNothingAtAnExistingCut) {
    open(30);
    model->timing().editSplitSlices(10);
    ASSERT_EQ(model->edits().slices.size(), 2u);
    EXPECT_EQ(model->edits().slices[0].end, 10);
    EXPECT_EQ(model->edits().slices[1].start, 10);
    EXPECT_EQ(model->edits().slices[1].end, 30);
    EXPECT_EQ(model->history().undoStack.size(), 1u);
    model->timing().editSplitSlices(10);
    EXPECT_EQ(model->edits().slices.size(), 2u);
    EXPECT_EQ(model->history().undoStack.size(), 1u);
    model->undo();
    EXPECT_EQ(model->edits().slices.size(), 1u);
}

}  // namespace
}  // namespace mirovan
