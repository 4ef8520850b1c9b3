// Selection, block moves and timing, and the clipboard.
#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/model/MaskEditingSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

ZoomBlock zoomAt(double start, double end) {
    ZoomBlock zoom;
    zoom.start = start;
    zoom.end = end;
    return zoom;
}
CaptionLine captionAt(double start, double end) { return {Uuid::random(), start, end, "words"}; }
WebcamCue cueAt(double start, double end) { return {Uuid::random(), start, end, WebcamMode::hidden}; }
MaskRegion maskAt(double start, double end) {
    MaskRegion mask;
    mask.start = start;
    mask.end = end;
    return mask;
}

class EditorBlockEditingTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open(double duration = 30, const RecordingLog& log = {}) {
        bundle = makeBundle(folder.path(), duration, log);
        model = EditorModel::open(bundle, EditorServices(main));
        // Start from a document without suggested zooms.
        model->applyEdits([&] {
            ProjectEdits edits = model->edits();
            edits.zooms.clear();
            return edits;
        }());
        return model;
    }
    void set(const std::function<void(ProjectEdits&)>& change) {
        ProjectEdits edits = model->edits();
        change(edits);
        model->applyEdits(edits);
    }

    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle{folder.path()};
    std::shared_ptr<EditorModel> model;
};

TEST_F(EditorBlockEditingTest, SelectingABlockRevealsItOnlyWhenThePlayheadIsOutside) {
    open();
    const ZoomBlock zoom = zoomAt(10, 14);
    set([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    EXPECT_DOUBLE_EQ(model->playhead().get(), 12);
    model->setPlayhead(11);
    model->setSelection(EditorSelection::zoom(zoom.id));
    EXPECT_DOUBLE_EQ(model->playhead().get(), 11);
    model->setPlayhead(20);
    model->setSelection(EditorSelection::zoom(zoom.id));  // the same value: no reaction
    EXPECT_DOUBLE_EQ(model->playhead().get(), 20);
}

TEST_F(EditorBlockEditingTest, OnlyGroupableSelectionsKeepTheExtraSelection) {
    open();
    const ZoomBlock zoom = zoomAt(1, 2);
    const CaptionLine caption = captionAt(3, 4);
    set([&](ProjectEdits& e) {
        e.zooms = {zoom};
        e.captions = {caption};
    });
    model->selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selectBlock(EditorSelection::caption(caption.id), true);
    EXPECT_EQ(model->selectedRefs(), (BlockIds{zoom.id, caption.id}));
    model->setSelection(EditorSelection::zoom(zoom.id));
    EXPECT_EQ(model->extraSelection().get(), BlockIds{zoom.id});
    for (auto other : {EditorSelection::slice(model->edits().slices[0].id), EditorSelection::webcam(),
                       EditorSelection::music(), EditorSelection::audio(AudioSource::voice)}) {
        model->selectBlock(EditorSelection::zoom(zoom.id), false);
        model->selectBlock(EditorSelection::caption(caption.id), true);
        model->setSelection(other);
        EXPECT_TRUE(model->extraSelection().get().empty());
    }
}

TEST_F(EditorBlockEditingTest, ExtendClickingThePrimaryPromotesAnother) {
    open();
    std::vector<ZoomBlock> zooms{zoomAt(1, 2), zoomAt(3, 4), zoomAt(5, 6)};
    set([&](ProjectEdits& e) { e.zooms = zooms; });
    model->selectAll();
    ASSERT_EQ(model->selectedRefs().size(), 3u);
    const Uuid primary = model->selection().get()->id;
    model->selectBlock(EditorSelection::zoom(primary), true);
    EXPECT_NE(model->selection().get()->id, primary);
    EXPECT_EQ(model->extraSelection().get().size(), 1u);
    EXPECT_FALSE(model->selectedRefs().contains(primary));
}

TEST_F(EditorBlockEditingTest, DeletingTheSelection) {
    open();
    const ZoomBlock zoom = zoomAt(1, 2);
    const MaskRegion mask = maskAt(1, 5);
    set([&](ProjectEdits& e) {
        e.zooms = {zoom};
        e.masks = {mask};
    });
    model->selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selectBlock(EditorSelection::mask(mask.id), true);
    const auto steps = model->history().undoStack.size();
    model->deleteSelection();
    EXPECT_TRUE(model->edits().zooms.empty());
    EXPECT_TRUE(model->edits().masks.empty());
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
    EXPECT_FALSE(model->selection().get());

    // The only slice stays; a lane is muted and stays selected; undo unmutes it.
    model->setSelection(EditorSelection::slice(model->edits().slices[0].id));
    model->deleteSelection();
    EXPECT_EQ(model->edits().slices.size(), 1u);
    EXPECT_FALSE(model->selection().get());
    model->setSelection(EditorSelection::audio(AudioSource::phone));
    model->deleteSelection();
    EXPECT_TRUE(model->edits().audio.phone.isMuted);
    EXPECT_EQ(model->selection().get(), EditorSelection::audio(AudioSource::phone));
    model->undo();
    EXPECT_FALSE(model->edits().audio.phone.isMuted);
    // An undo that brings back a block and then removes it again clears only that id.
    model->undo();
    ASSERT_EQ(model->edits().zooms.size(), 1u);
    model->selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selectBlock(EditorSelection::mask(mask.id), true);
    ASSERT_EQ(model->selectedRefs().size(), 2u);
    set([&](ProjectEdits& e) { e.zooms.clear(); });  // the zoom was in the extra selection
    EXPECT_EQ(model->selection().get(), EditorSelection::mask(mask.id));
    EXPECT_TRUE(model->extraSelection().get().empty());
    set([&](ProjectEdits& e) { e.masks.clear(); });
    EXPECT_FALSE(model->selection().get());
}

TEST_F(EditorBlockEditingTest, MovesFollowTheirKindsRules) {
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
    model->moveBlock({BlockKind::caption, left.id}, true, 5, 7);
    EXPECT_EQ(model->edits().captions[0].start, 4);
    EXPECT_EQ(model->edits().captions[0].end, 6);
    // A zoom resized below 0.3 s stays as it was; a mask is widened to 0.3 s.
    model->moveBlock({BlockKind::zoom, zoom.id}, false, 10, 10.1);
    EXPECT_EQ(model->edits().zooms[0].end, 12);
    model->moveBlock({BlockKind::mask, mask.id}, false, 20, 20.1);
    EXPECT_NEAR(model->edits().masks[0].end, 20.3, 1e-9);
}

TEST_F(EditorBlockEditingTest, AGroupMovesTogetherAsFarAsItsNeighboursLet) {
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
    model->selectBlock(EditorSelection::zoom(a.id), false);
    model->selectBlock(EditorSelection::caption(b.id), true);
    model->moveBlock({BlockKind::caption, b.id}, true, 7, 9);  // wants +2, the blocker allows +2
    EXPECT_EQ(model->edits().zooms[0].start, 7);
    EXPECT_EQ(model->edits().captions[0].start, 7);
    EXPECT_EQ(model->history().lastKey, "group-move");
    model->moveGroup(2);  // the zoom now ends 1 s before the blocker
    EXPECT_EQ(model->edits().zooms[0].start, 8);
    // A mask at 0.5 s dragged 2 s left moves by 0.5 s.
    model->selectBlock(EditorSelection::mask(c.id), true);
    model->moveGroup(-2);
    EXPECT_NEAR(model->edits().masks[0].start, 0, 1e-9);
    // Nothing selected, or a slice: nudging changes nothing.
    model->setSelection(std::nullopt);
    const auto before = model->edits();
    model->nudgeSelection(10);
    EXPECT_EQ(model->edits(), before);
}

TEST_F(EditorBlockEditingTest, TrimmingToThePlayhead) {
    open(30);
    const ZoomBlock zoom = zoomAt(4, 10);
    set([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    model->setPlayhead(6);
    model->trimToPlayhead(true);
    EXPECT_EQ(model->edits().zooms[0].start, 6);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 6);
    // No block selected: the slice under the playhead is trimmed and the playhead follows.
    model->setSelection(std::nullopt);
    model->setPlayhead(5);
    model->trimToPlayhead(true);
    EXPECT_EQ(model->edits().slices[0].start, 5);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 0);
}

TEST_F(EditorBlockEditingTest, TypedTimingAndSnapStepping) {
    open(30);
    const ZoomBlock zoom = zoomAt(4, 6);
    set([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    model->setSelectionTiming(10, std::nullopt, std::nullopt);
    EXPECT_EQ(model->edits().zooms[0].start, 10);
    EXPECT_EQ(model->edits().zooms[0].end, 12);
    model->setSelectionTiming(std::nullopt, std::nullopt, 5);
    EXPECT_EQ(model->edits().zooms[0].end, 15);
    model->setPlayhead(0.0005);
    set([&](ProjectEdits& e) { e.zooms.push_back(zoomAt(0.001, 1)); });
    model->stepToSnapPoint(true);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 1);
    model->revealSelection();
    EXPECT_EQ(model->view.revealRequest.get(), (TimeSpan{10, 15}));
}

TEST_F(EditorBlockEditingTest, PausesAreSpedUpOnceInOneStep) {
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
    ASSERT_FALSE(model->pendingPauses().empty());
    model->speedUpPauses();
    EXPECT_FALSE(model->view.isPreviewingPauses.get());
    EXPECT_TRUE(model->pendingPauses().empty());
    const auto steps = model->history().undoStack.size();
    model->speedUpPauses();
    EXPECT_EQ(model->history().undoStack.size(), steps);
    EXPECT_TRUE(std::any_of(model->edits().slices.begin(), model->edits().slices.end(),
                            [](const ClipSlice& s) { return s.isPauseSpeedup && s.speed == 4; }));
    model->undo();
    EXPECT_EQ(model->edits().slices.size(), 1u);
}

// Pasting and duplicating: where each kind's copies land between neighbours.
TEST_F(EditorBlockEditingTest, PastedAndDuplicatedBlocksLandBetweenTheirNeighbours) {
    struct Case {
        const char* name;
        std::function<void(ProjectEdits&)> document;  // the neighbours
        std::function<void(BlockClipboard&)> board;
        double at;  // recording time of the paste
        // Expected copies (start, end) per kind, in document order among the new ones.
        std::vector<TimeSpan> zooms = {}, captions = {}, cues = {}, masks = {};
    };
    const std::vector<Case> cases{
        {"into free time", [](ProjectEdits&) {}, [](BlockClipboard& b) { b.zooms = {zoomAt(1, 3)}; }, 10, {{10, 12}}},
        {"cut at the next block",
         [](ProjectEdits& e) { e.captions = {captionAt(11, 12)}; },
         [](BlockClipboard& b) { b.captions = {captionAt(1, 3)}; }, 10, {}, {{10, 11}}},
        {"dropped inside a block, masks still pasted",
         [](ProjectEdits& e) { e.zooms = {zoomAt(9, 12)}; },
         [](BlockClipboard& b) {
             b.zooms = {zoomAt(1, 3)};
             b.masks = {maskAt(1, 2)};
         },
         10, {}, {}, {}, {{10, 11}}},
        {"too short after the cut", [](ProjectEdits& e) { e.webcamCues = {cueAt(10.2, 12)}; },
         [](BlockClipboard& b) { b.webcamCues = {cueAt(1, 3)}; }, 10},
        {"kept before the end of the recording", [](ProjectEdits&) {},
         [](BlockClipboard& b) {
             b.zooms = {zoomAt(1, 2)};
             b.captions = {captionAt(3, 5)};
         },
         29, {{26, 27}}, {{28, 30}}},
        {"longer than the recording starts at 0", [](ProjectEdits&) {},
         [](BlockClipboard& b) { b.masks = {maskAt(0, 10), maskAt(25, 40)}; }, 5, {}, {}, {}, {{0, 10}, {25, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(30);
        set(c.document);
        const ProjectEdits before = model->edits();
        BlockClipboard board;
        c.board(board);
        model->insertClipboard(board, c.at);
        auto added = [&](const auto& now, const auto& old) {
            std::vector<TimeSpan> spans;
            for (const auto& block : now)
                if (std::none_of(old.begin(), old.end(), [&](const auto& o) { return o.id == block.id; }))
                    spans.emplace_back(block.start, block.end);
            return spans;
        };
        EXPECT_EQ(added(model->edits().zooms, before.zooms), c.zooms);
        EXPECT_EQ(added(model->edits().captions, before.captions), c.captions);
        EXPECT_EQ(added(model->edits().webcamCues, before.webcamCues), c.cues);
        EXPECT_EQ(added(model->edits().masks, before.masks), c.masks);
        const std::size_t total = c.zooms.size() + c.captions.size() + c.cues.size() + c.masks.size();
        EXPECT_EQ(model->selectedRefs().size(), total);
        EXPECT_EQ(model->history().undoStack.size(), total ? 1u : 0u);
        for (const auto& board : {board.zooms})
            for (const auto& copy : model->edits().zooms)
                EXPECT_TRUE(std::none_of(board.begin(), board.end(), [&](const ZoomBlock& z) { return z.id == copy.id; }));
    }
}

TEST_F(EditorBlockEditingTest, DuplicatesFollowTheCopiedBlocksAndCopyPasteUsesThePlayhead) {
    open(30);
    const ZoomBlock zoom = zoomAt(2, 4);
    const CaptionLine caption = captionAt(3, 5);
    set([&](ProjectEdits& e) {
        e.zooms = {zoom};
        e.captions = {caption};
        e.cameraMode = CameraMode::recorded;
    });
    model->selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selectBlock(EditorSelection::caption(caption.id), true);
    model->duplicateSelection();
    ASSERT_EQ(model->edits().zooms.size(), 2u);
    EXPECT_EQ(model->edits().zooms[1].start, 5);
    EXPECT_EQ(model->edits().captions[1].start, 6);
    EXPECT_EQ(model->edits().cameraMode, CameraMode::zoomBlocks);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 5);
    EXPECT_EQ(model->selection().get(), EditorSelection::zoom(model->edits().zooms[1].id));

    model->setPlayhead(20);
    model->paste();  // the clipboard still holds the first pair
    EXPECT_EQ(model->edits().zooms[2].start, 20);
    EXPECT_EQ(model->edits().captions[2].start, 21);
    model->paste();  // the same place again: no gap left for the copies
    EXPECT_EQ(model->edits().zooms.size(), 3u);
}

}  // namespace
}  // namespace mirovan
