/*
 * Drives an editor model over a project folder on disk, with time that moves only when a test
 * advances it. The tests apply edits, then compare the edits in memory, the undo and redo stacks,
 * the playhead and the bytes of project.json. A test that reads the file after an edit settles the
 * save first, because an edit reaches the disk later than it reaches the model.
 */
#include "editor/model/EditorModel.h"

#include <gtest/gtest.h>

#include "editor/model/EditorTestSupport.h"
#include "editor/model/SavedDocumentSupport.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {
namespace {

using namespace editortest;

class EditorModelTest : public SavedDocumentTest {};

TEST_F(EditorModelTest, OpensWithTheDefaultDocumentAndWritesNothing) {
    auto model = open();
    const ProjectEdits& edits = model->edits();
    ASSERT_EQ(edits.slices.size(), 1u);
    EXPECT_EQ(edits.slices[0].start, 0);
    EXPECT_EQ(edits.slices[0].end, 30);
    EXPECT_EQ(edits.slices[0].speed, 1.0);
    EXPECT_TRUE(edits.showsCaptions);
    EXPECT_TRUE(edits.audio.clicks.isMuted);
    EXPECT_EQ(edits.cameraMode, CameraMode::zoomBlocks);
    EXPECT_EQ(model->services().webcamDeviceID, "cam-1");
    // Gives a delayed save time to run, so the missing file shows that opening scheduled none.
    main.advance(Seconds(5));
    EXPECT_FALSE(std::filesystem::exists(file("project.json")));
    EXPECT_FALSE(model->saving().saveError().get());
}

// The three cases fail at different depths: text that is not JSON, a field of the wrong type, and
// valid JSON whose root is an array.
TEST_F(EditorModelTest, AnUnreadableDocumentIsSetAsideUnderAFreeNameEveryTime) {
    // Each open finds a new unreadable file; every earlier copy must survive.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{not json", "project-unreadable.json"},
        {R"({"slices": "wrong"})", "project-unreadable-2.json"},
        {"[]", "project-unreadable-3.json"},
    };
    for (const auto& [bytes, setAside] : cases) {
        writeText(file("project.json"), bytes);
        auto model = open();
        EXPECT_FALSE(std::filesystem::exists(file("project.json")));
        EXPECT_EQ(readText(file(setAside)), bytes);
        EXPECT_EQ(model->edits().slices.size(), 1u);
        EXPECT_FALSE(model->saving().saveError().get());
    }
    // Read again after the later opens, since a reused name would have overwritten this first
    // copy.
    EXPECT_EQ(readText(file("project-unreadable.json")), "{not json");
}

// A small document can claim a day of a 30-second recording; the editor, whose sound
// and timeline are sized from the cut, opens it as the 30 seconds there are.
TEST_F(EditorModelTest, ACutLongerThanTheRecordingOpensAsTheRecording) {
    ProjectEdits claimed;
    ClipSlice day;
    day.end = 86000;
    ClipSlice past;
    past.start = 40;
    past.end = 50;
    // The first slice is cut back from 86000 to 30. The second, from 40 to 50, lies wholly past
    // the recording and is dropped, which leaves one slice.
    claimed.slices = {day, past};
    ProjectBundle::writeEdits(claimed, bundle.editsFile());
    auto model = open();
    ASSERT_EQ(model->edits().slices.size(), 1u);
    EXPECT_EQ(model->edits().slices[0].start, 0);
    EXPECT_EQ(model->edits().slices[0].end, 30);
    // The document could be read, so it stays under its own name instead of being set aside.
    EXPECT_TRUE(std::filesystem::exists(file("project.json")));
}

TEST_F(EditorModelTest, UndoAndRedoRestoreTheDocumentByteForByte) {
    auto model = open();
    model->editMotionBlur(true);
    settleSave(*model);
    const std::string first = readText(file("project.json"));
    model->timing().editSplitSlices(10);
    model->editAspect(CanvasAspect::square);
    settleSave(*model);
    const std::string last = readText(file("project.json"));
    // Two undos for the split and the aspect; the motion blur belongs to the first saved state and
    // stays on.
    model->undo();
    model->undo();
    settleSave(*model);
    EXPECT_EQ(readText(file("project.json")), first);
    // Redo has to bring back the same state, ids included: a split made anew with a fresh id would
    // change the bytes.
    model->redo();
    model->redo();
    settleSave(*model);
    EXPECT_EQ(readText(file("project.json")), last);
}

TEST_F(EditorModelTest, KeysCoalesceWithinSixTenthsOfASecond) {
    auto model = open();
    const std::string key = "volume-phone";
    model->editAudioLaneVolume(key, AudioSource::phone, 0.5);
    main.advance(Seconds(0.3));
    model->editAudioLaneVolume(key, AudioSource::phone, 0.6);
    EXPECT_EQ(model->history().undoStack.size(), 1u);
    // A gap of 0.3 s joined the step before it; 0.7 s is over the limit, so the same key starts a
    // second step.
    main.advance(Seconds(0.7));
    model->editAudioLaneVolume(key, AudioSource::phone, 0.7);
    EXPECT_EQ(model->history().undoStack.size(), 2u);
    // Edits without a key don't merge even with no time between them: 2 + 2 = 4 steps.
    model->editMotionBlur(true);
    model->editMotionBlur(false);
    EXPECT_EQ(model->history().undoStack.size(), 4u);
    // Undo clears the key: the same key right after starts a new step.
    model->undo();
    EXPECT_TRUE(model->history().redoStack.size() == 1u);
    model->editAudioLaneVolume(key, AudioSource::phone, 0.9);
    // Undo left three steps and the new edit makes four; it also discards the step that could have
    // been redone.
    EXPECT_EQ(model->history().undoStack.size(), 4u);
    EXPECT_TRUE(model->history().redoStack.empty());
}

TEST_F(EditorModelTest, AChangeThatChangesNothingTouchesNothing) {
    auto model = open();
    int historyChanges = 0;
    Connection watchHistory = model->historyChanged().connect([&] { ++historyChanges; });
    // Motion blur is already off in a new document, so this sets the value it has.
    model->editMotionBlur(false);
    model->look().setValue(model->edits().look);
    EXPECT_EQ(historyChanges, 0);
    EXPECT_EQ(model->editsRevision().get(), 0);
    EXPECT_EQ(model->lookRevision().get(), 0);
    EXPECT_FALSE(model->saving().hasPendingSave());
}

TEST_F(EditorModelTest, TheHistoryKeepsTwoHundredSteps) {
    auto model = open();
    for (int i = 0; i < 201; ++i)
        model->editRemoveFlag(i);
    EXPECT_EQ(model->history().undoStack.size(), 200u);
    // Each step holds the edits as they were before its change, so 201 changes push states with 0
    // to 200 removed flags. The cap drops the oldest, with none, and the front is the one with a
    // single flag.
    EXPECT_EQ(model->history().undoStack.front().removedFlags.size(), 1u);
}

// The user's way to a take past the end: a camera take late in the video, then the video
// cut short before it, then the take trimmed by its edges and to the playhead. What the
// editor saves after each opens again, so no edit is set aside.
TEST_F(EditorModelTest, TrimmingATakeLeftPastACutEndSavesADocumentThatOpensAgain) {
    auto model = open();
    // Covers 24 to 28 s, so cutting the video to 20 s leaves it wholly past the end.
    CameraTake late{.start = 24, .offset = 0, .length = 4, .duration = 10, .video = {}, .voice = std::nullopt, .moves = {}};
    model->edit("take", [&](ProjectEdits& e) { e.cameraTakes.push_back(late); });
    const Uuid slice = model->edits().slices[0].id;
    model->edit("trim-" + slice.text(), [&](ProjectEdits& e) { EditorBlockTiming::trimSlice(e, slice, 0, 20, 30); });
    ASSERT_DOUBLE_EQ(model->outputDuration(), 20);
    const BlockRef take{BlockKind::take, late.id};
    settleSave(*model);
    // Reads what was saved once the change, if it changed anything, is written.
    const auto savedAfter = [&](const auto& change) {
        // A copy, taken before the change, so the comparison below sees what the change did.
        const ProjectEdits before = model->edits();
        change();
        if (!(model->edits() == before))
            settleSave(*model);
        saved();
    };
    // In turn: an end pulled in, an end beyond the recording, a start before the cut's end, and a
    // range wholly past it. Each starts from what the one before left.
    for (const auto& [from, to] : std::vector<std::pair<double, double>>{{24, 26}, {24, 40}, {19, 28}, {30, 31}}) {
        const double start = from, end = to;  // Clang 14 lambdas capture no structured binding
        EXPECT_NO_THROW(savedAfter([&] { model->timing().moveBlock(take, false, start, end); }))
            << start << " … " << end;
    }
    model->setSelection(EditorSelection::block(take));
    // Exactly at the end of the cut. Trimming works on the selected take, so the selection is set
    // first.
    model->setPlayhead(20);
    for (bool trimStart : {false, true})
        EXPECT_NO_THROW(savedAfter([&] { model->timing().trimToPlayhead(trimStart); })) << trimStart;
    // A take starting at 24 whose end was simply put at the playhead would have length 20 - 24 =
    // -4.
    for (const CameraTake& t : model->edits().cameraTakes)
        EXPECT_GE(t.length, 0);
}

TEST_F(EditorModelTest, AnUndoPastTheEndMovesThePlayheadToTheEnd) {
    auto model = open();
    // Inside the 30 seconds there are now, but past the 20 the trim leaves.
    model->setPlayhead(29);
    const Uuid slice = model->edits().slices[0].id;
    model->edit("trim-" + slice.text(), [&](ProjectEdits& e) { EditorBlockTiming::trimSlice(e, slice, 0, 20, 30); });
    EXPECT_DOUBLE_EQ(model->playhead().get(), 20);
    // Undo makes the edit 30 s long again and redo shortens it to 20, so the playhead's limit is
    // also checked after steps through the history.
    model->undo();
    model->redo();
    EXPECT_DOUBLE_EQ(model->playhead().get(), 20);
}

TEST_F(EditorModelTest, CanvasAndExportSizes) {
    auto model = open();
    model->editAspect(CanvasAspect::portrait);
    // Portrait is 9:16, or 0.5625, so a width of 600 gives a height of about 1066.67.
    EXPECT_NEAR(model->canvasGeometry().height, 600 / 0.5625, 1e-9);
    EXPECT_NEAR(model->canvasGeometry().aspect, 0.5625, 1e-9);
    // In portrait the 1080 is the width: 1080 / 0.5625 = 1920.
    EXPECT_EQ(model->exportSize(RecordingResolution::p1080), (Size{1080, 1920}));
    model->editAspect(CanvasAspect::free);
    EXPECT_EQ(model->exportSize(RecordingResolution::window), (Size{2000, 1200}));
}

}  // namespace
}  // namespace mirovan
