// Selection, the multi-selection of blocks and deleting it.
#include <gtest/gtest.h>

#include "editor/model/BlockEditingSupport.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/model/MaskEditingSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

// Checks how the primary selection and the extra selection of blocks move together, and what
// deleting does to each kind of selection. selectBlock() with false starts a new selection, and
// with true it extends the one there is, while setSelection() changes the primary one directly.
// Edits feed back into both: a block that leaves the document also leaves the selection. Deleting
// removes blocks and slices, but only mutes an audio lane and hides the webcam.
class EditorSelectingTest : public BlockEditingTest {};

TEST_F(EditorSelectingTest, SelectingABlockRevealsItOnlyWhenThePlayheadIsOutside) {
    open();
    const ZoomBlock zoom = zoomAt(10, 14);
    set([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    // Selecting moved the playhead to 12, the middle of the block from 10 to 14.
    EXPECT_DOUBLE_EQ(model->playhead().get(), 12);
    model->setPlayhead(11);
    model->setSelection(EditorSelection::zoom(zoom.id));
    EXPECT_DOUBLE_EQ(model->playhead().get(), 11);
    model->setPlayhead(20);
    model->setSelection(EditorSelection::zoom(zoom.id));  // the same value: no reaction
    EXPECT_DOUBLE_EQ(model->playhead().get(), 20);
}

TEST_F(EditorSelectingTest, OnlyGroupableSelectionsKeepTheExtraSelection) {
    open();
    const ZoomBlock zoom = zoomAt(1, 2);
    const CaptionLine caption = captionAt(3, 4);
    set([&](ProjectEdits& e) {
        e.zooms = {zoom};
        e.captions = {caption};
    });
    model->selecting().selectBlock(EditorSelection::zoom(zoom.id), false);
    // Extending makes the caption the primary selection and moves the zoom to the extra one;
    // selectedRefs() gives both together.
    model->selecting().selectBlock(EditorSelection::caption(caption.id), true);
    EXPECT_EQ(model->selecting().selectedRefs(), (BlockIds{zoom.id, caption.id}));
    model->setSelection(EditorSelection::zoom(zoom.id));
    // Choosing a block directly leaves the extra selection as it was, so the zoom's id is now
    // primary and extra at once.
    EXPECT_EQ(model->selecting().extraSelection().get(), BlockIds{zoom.id});
    for (auto other : {EditorSelection::slice(model->edits().slices[0].id), EditorSelection::webcam(),
                       EditorSelection::music(), EditorSelection::audio(AudioSource::voice)}) {
        // The pair is built anew in each round, since the selection set at the end of the round
        // before emptied the extra one.
        model->selecting().selectBlock(EditorSelection::zoom(zoom.id), false);
        model->selecting().selectBlock(EditorSelection::caption(caption.id), true);
        model->setSelection(other);
        EXPECT_TRUE(model->selecting().extraSelection().get().empty());
    }
}

TEST_F(EditorSelectingTest, ExtendClickingThePrimaryPromotesAnother) {
    open();
    std::vector<ZoomBlock> zooms{zoomAt(1, 2), zoomAt(3, 4), zoomAt(5, 6)};
    set([&](ProjectEdits& e) { e.zooms = zooms; });
    model->selecting().selectAll();
    ASSERT_EQ(model->selecting().selectedRefs().size(), 3u);
    // Read from the model because the test doesn't rely on which of the three blocks selectAll()
    // makes primary, and copied because the next click changes it.
    const Uuid primary = model->selection().get()->id;
    model->selecting().selectBlock(EditorSelection::zoom(primary), true);
    EXPECT_NE(model->selection().get()->id, primary);
    // Three blocks were one primary and two extra; one of the two is promoted, which leaves one.
    EXPECT_EQ(model->selecting().extraSelection().get().size(), 1u);
    EXPECT_FALSE(model->selecting().selectedRefs().contains(primary));
}

TEST_F(EditorSelectingTest, DeletingTheSelection) {
    open();
    const ZoomBlock zoom = zoomAt(1, 2);
    const MaskRegion mask = maskAt(1, 5);
    set([&](ProjectEdits& e) {
        e.zooms = {zoom};
        e.masks = {mask};
    });
    model->selecting().selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selecting().selectBlock(EditorSelection::mask(mask.id), true);
    const auto steps = model->history().undoStack.size();
    model->selecting().deleteSelection();
    EXPECT_TRUE(model->edits().zooms.empty());
    EXPECT_TRUE(model->edits().masks.empty());
    // The zoom and the mask go in a single step, so one undo brings both back.
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
    EXPECT_FALSE(model->selection().get());

    // The only slice stays; a lane is muted and stays selected; undo unmutes it.
    model->setSelection(EditorSelection::slice(model->edits().slices[0].id));
    model->selecting().deleteSelection();
    EXPECT_EQ(model->edits().slices.size(), 1u);
    // The slice is kept, yet its selection is cleared, unlike that of the muted lane below.
    EXPECT_FALSE(model->selection().get());
    model->setSelection(EditorSelection::audio(AudioSource::phone));
    model->selecting().deleteSelection();
    EXPECT_TRUE(model->edits().audio.phone.isMuted);
    EXPECT_EQ(model->selection().get(), EditorSelection::audio(AudioSource::phone));
    model->undo();
    EXPECT_FALSE(model->edits().audio.phone.isMuted);
    // An undo that brings back a block and then removes it again clears only that id.
    model->undo();
    // This second undo already reaches the deletion of the blocks, so the refused slice deletion
    // left no undo step in between.
    ASSERT_EQ(model->edits().zooms.size(), 1u);
    model->selecting().selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selecting().selectBlock(EditorSelection::mask(mask.id), true);
    ASSERT_EQ(model->selecting().selectedRefs().size(), 2u);
    set([&](ProjectEdits& e) { e.zooms.clear(); });  // the zoom was in the extra selection
    // The mask was added last and is therefore primary; losing the zoom empties only the extra
    // selection.
    EXPECT_EQ(model->selection().get(), EditorSelection::mask(mask.id));
    EXPECT_TRUE(model->selecting().extraSelection().get().empty());
    set([&](ProjectEdits& e) { e.masks.clear(); });
    // Now the primary block itself is gone, and with no extra one to take its place nothing is
    // selected.
    EXPECT_FALSE(model->selection().get());
}

TEST_F(EditorSelectingTest, TheSelectedSliceIsDeletedAndTheSelectedWebcamHidden) {
    open();
    // A document's only slice can't be deleted, so the cut is first split in two at 10.
    model->timing().editSplitSlices(10);
    ASSERT_EQ(model->edits().slices.size(), 2u);
    // A copy, because the deletion below changes the list it comes from and the id is still
    // compared afterwards.
    const ClipSlice second = model->edits().slices[1];
    model->setSelection(EditorSelection::slice(second.id));
    ASSERT_TRUE(model->selecting().selectedSlice());
    EXPECT_EQ(model->selecting().selectedSlice()->id, second.id);
    model->selecting().deleteSelection();
    ASSERT_EQ(model->edits().slices.size(), 1u);
    EXPECT_NE(model->edits().slices[0].id, second.id);
    EXPECT_FALSE(model->selection().get());
    EXPECT_FALSE(model->selecting().selectedSlice());

    model->setSelection(EditorSelection::webcam());
    // selectedSlice() answers only for a slice: with the webcam selected it is empty, although the
    // selection isn't.
    EXPECT_FALSE(model->selecting().selectedSlice());
    ASSERT_TRUE(model->edits().webcam.isVisible);
    model->selecting().deleteSelection();
    EXPECT_FALSE(model->edits().webcam.isVisible);
    // A hidden webcam loses its selection, whereas a muted lane keeps it.
    EXPECT_FALSE(model->selection().get());
}

}  // namespace
}  // namespace mirovan
