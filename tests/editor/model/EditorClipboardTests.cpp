// The editor's block clipboard: copy, cut, paste and duplicate.
#include "editor/model/EditorClipboard.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/model/BlockEditingSupport.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

// Adds nothing to the base fixture; googletest takes the suite's name from the class, so the
// clipboard tests get their own.
class EditorClipboardTest : public BlockEditingTest {};

// Pasting and duplicating: where each kind's copies land between neighbours.
TEST_F(EditorClipboardTest, PastedAndDuplicatedBlocksLandBetweenTheirNeighbours) {
    // A list left empty means that no block of that kind may be added.
    struct Case {
        const char* name;
        std::function<void(ProjectEdits&)> document;  // the neighbours
        std::function<void(BlockClipboard&)> board;
        double at;  // recording time of the paste
        // Expected copies (start, end) per kind, in document order among the new ones.
        std::vector<TimeSpan> zooms = {}, captions = {}, cues = {}, masks = {};
    };
    // The board moves as one group: its earliest start goes to the paste time and the other blocks
    // keep their distance from it. A block from 1 to 3 pasted at 10 becomes 10 to 12, or 10 to 11
    // when a neighbour of its kind starts at 11. A neighbour at 10.2 would leave 0.2 seconds, so
    // nothing is pasted.
    const std::vector<Case> cases{
        {"into free time", [](ProjectEdits&) {}, [](BlockClipboard& b) { b.zooms = {zoomAt(1, 3)}; }, 10, {{10, 12}}},
        {"cut at the next block",
         [](ProjectEdits& e) { e.captions = {captionAt(11, 12)}; },
         [](BlockClipboard& b) { b.captions = {captionAt(1, 3)}; },
         10,
         {},
         {{10, 11}}},
        {"dropped inside a block, masks still pasted",
         [](ProjectEdits& e) { e.zooms = {zoomAt(9, 12)}; },
         [](BlockClipboard& b) {
             // Each kind is judged on its own: the zoom is dropped because 10 is inside the zoom
             // from 9 to 12, and that does not hold back the mask.
             b.zooms = {zoomAt(1, 3)};
             b.masks = {maskAt(1, 2)};
         },
         10,
         {},
         {},
         {},
         {{10, 11}}},
        {"too short after the cut", [](ProjectEdits& e) { e.webcamCues = {cueAt(10.2, 12)}; },
         [](BlockClipboard& b) { b.webcamCues = {cueAt(1, 3)}; }, 10},
        {"kept before the end of the recording",
         [](ProjectEdits&) {},
         [](BlockClipboard& b) {
             // The group runs from 1 to 5 and is 4 seconds long, so in a 30 second recording it
             // can start at 26 at the latest. Everything moves by 25: the zoom to 26 to 27 and the
             // caption to 28 to 30.
             b.zooms = {zoomAt(1, 2)};
             b.captions = {captionAt(3, 5)};
         },
         29,
         {{26, 27}},
         {{28, 30}}},
        {"longer than the recording starts at 0",
         [](ProjectEdits&) {},
         [](BlockClipboard& b) {
             // This group is 40 seconds long and cannot fit, so it starts at 0 and whatever passes
             // the end is cut: 25 to 40 becomes 25 to 30.
             b.masks = {maskAt(0, 10), maskAt(25, 40)};
         },
         5,
         {},
         {},
         {},
         {{0, 10}, {25, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each case, so neither undo steps nor a selection carry over into the
        // counts below.
        open(30);
        set(c.document);
        // Taken after the neighbours are in place, so that only pasted blocks count as new.
        const ProjectEdits before = model->edits();
        BlockClipboard board;
        c.board(board);
        model->clipboard().insertClipboard(board, c.at);
        // Finds the copies by id rather than by position, since they are sorted in among their
        // neighbours. The spans come out in document order.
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
        // The copies of all kinds together become the selection.
        EXPECT_EQ(model->selecting().selectedRefs().size(), total);
        // However many kinds were pasted, they make one undo step; a paste that adds nothing makes
        // none.
        EXPECT_EQ(model->history().undoStack.size(), total ? 1u : 0u);
        // No zoom in the document may have an id from the board, so copies need ids of their own.
        // The braces wrap the single zoom list, so the outer loop runs once, and its variable
        // hides the clipboard of the same name.
        for (const auto& board : {board.zooms})
            for (const auto& copy : model->edits().zooms)
                EXPECT_TRUE(
                    std::none_of(board.begin(), board.end(), [&](const ZoomBlock& z) { return z.id == copy.id; }));
    }
}

// Duplicates start where the copied group ends. The zoom from 2 to 4 and the caption from 3 to 5
// end at 5, so the copies start at 5 and 6, still one second apart.
TEST_F(EditorClipboardTest, DuplicatesFollowTheCopiedBlocksAndCopyPasteUsesThePlayhead) {
    open(30);
    const ZoomBlock zoom = zoomAt(2, 4);
    const CaptionLine caption = captionAt(3, 5);
    set([&](ProjectEdits& e) {
        e.zooms = {zoom};
        e.captions = {caption};
        // Set to another mode so that the duplicated zoom has to switch the camera to zoom blocks.
        e.cameraMode = CameraMode::recorded;
    });
    model->selecting().selectBlock(EditorSelection::zoom(zoom.id), false);
    // True adds to the selection; false, as in the call before, starts a new one.
    model->selecting().selectBlock(EditorSelection::caption(caption.id), true);
    model->clipboard().duplicateSelection();
    ASSERT_EQ(model->edits().zooms.size(), 2u);
    EXPECT_EQ(model->edits().zooms[1].start, 5);
    EXPECT_EQ(model->edits().captions[1].start, 6);
    EXPECT_EQ(model->edits().cameraMode, CameraMode::zoomBlocks);
    // The playhead moves to the start of the copies.
    EXPECT_DOUBLE_EQ(model->playhead().get(), 5);
    EXPECT_EQ(model->selection().get(), EditorSelection::zoom(model->edits().zooms[1].id));

    model->setPlayhead(20);
    model->clipboard().paste();  // the clipboard still holds the first pair
    // The earliest block goes to the playhead and the caption follows one second later, as in the
    // copied pair.
    EXPECT_EQ(model->edits().zooms[2].start, 20);
    EXPECT_EQ(model->edits().captions[2].start, 21);
    model->clipboard().paste();  // the same place again: no gap left for the copies
    // The zoom pasted before covers 20 to 22, so the playhead is now inside a block of the same
    // kind.
    EXPECT_EQ(model->edits().zooms.size(), 3u);
}

TEST_F(EditorClipboardTest, CuttingKeepsTheBlocksOnTheBoardAndRemovesThemInOneStep) {
    open(30);
    const ZoomBlock zoom = zoomAt(2, 4);
    const CaptionLine caption = captionAt(3, 5);
    // Not selected, so it has to survive the cut.
    const ZoomBlock other = zoomAt(10, 12);
    set([&](ProjectEdits& e) {
        e.zooms = {zoom, other};
        e.captions = {caption};
    });
    // Nothing selected: nothing is copied or cut.
    model->clipboard().copySelection();
    model->clipboard().cutSelection();
    // With nothing selected there is no board at all, rather than an empty one, and no undo step.
    EXPECT_FALSE(model->clipboard().board());
    EXPECT_TRUE(model->history().undoStack.empty());

    model->selecting().selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selecting().selectBlock(EditorSelection::caption(caption.id), true);
    model->clipboard().cutSelection();
    EXPECT_EQ(model->edits().zooms, std::vector<ZoomBlock>{other});
    EXPECT_TRUE(model->edits().captions.empty());
    EXPECT_FALSE(model->selection().get());
    // Blocks of two kinds were removed, yet one undo would bring both back.
    EXPECT_EQ(model->history().undoStack.size(), 1u);
    ASSERT_TRUE(model->clipboard().board());
    // Compared as whole blocks, so the board keeps them as they were, with their original times.
    EXPECT_EQ(model->clipboard().board()->zooms, std::vector<ZoomBlock>{zoom});
    EXPECT_EQ(model->clipboard().board()->captions, std::vector<CaptionLine>{caption});

    model->setPlayhead(20);
    model->clipboard().paste();
    ASSERT_EQ(model->edits().zooms.size(), 2u);
    // Sorted after the uncut zoom from 10 to 12, hence index 1.
    EXPECT_EQ(model->edits().zooms[1].start, 20);
    // The cut caption is gone, so the pasted copy is the only one.
    ASSERT_EQ(model->edits().captions.size(), 1u);
    EXPECT_EQ(model->edits().captions[0].start, 21);
    EXPECT_EQ(model->selecting().selectedRefs().size(), 2u);
}

}  // namespace
}  // namespace mirovan
