// Zoom blocks added, aimed, framed and removed, and the zooms suggested from touches.
#include "editor/model/EditorZooms.h"

#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "platform/core/Completion.h"

namespace mirovan {
namespace {

using namespace editortest;

// A block with the given span; its other fields keep their defaults. The origin defaults to
// edited, so such a block stands for the user's own, and a suggestion must be asked for by name.
ZoomBlock zoomAt(double start, double end, ZoomOrigin origin = ZoomOrigin::edited) {
    ZoomBlock zoom;
    zoom.start = start;
    zoom.end = end;
    zoom.origin = origin;
    return zoom;
}

// A pointer pressed for 0.2 s from each of `tapTenths` (in tenths of a second), over
// `duration` seconds sampled every 0.1 s.
RecordingLog tapsAt(const std::vector<int>& tapTenths, double duration = 30) {
    // Samples are indexed in whole tenths, so a tap is matched on integers rather than rounded
    // times. The range takes in both ends: 30 s gives 301 samples.
    RecordingLog log;
    for (int i = 0; i <= duration * 10; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        sample.pointer = Point{0.5, 0.5};
        // Each tap holds samples i and i + 1 down, so tap 20 is pressed at 2.0 and 2.1 s and up
        // again at 2.2 s. Taps need a gap: 20 and 22 would press samples 20 to 23 and read as one
        // long touch.
        for (int tap : tapTenths)
            sample.isPressed = sample.isPressed || i == tap || i == tap + 1;
        log.samples.push_back(sample);
    }
    return log;
}

// Supplies the placement that framing needs to turn a rectangle on the stage into a point on the
// phone. The phone lies off the stage's centre sideways, so stage and phone fractions differ in
// general.
class PlacedPipeline final : public EmptyFramesPipeline {
public:
    // A 1000 × 600 stage with the phone at (400, 50) sized 200 × 500.
    std::optional<PhonePlacement> placement() const override {
        return PhonePlacement{{1000, 600}, {{400, 50}, {200, 500}}};
    }
};

// Opens an editor whose zoom list starts empty and whose frame grabbing waits until the test
// completes `frames`. That lets a test look at the document while a suggestion is still in
// progress.
class EditorZoomsTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open(double duration = 30, const RecordingLog& log = {}, bool withRenderer = false) {
        bundle = makeBundle(folder.path(), duration, log);
        EditorServices services(main);
        if (withRenderer) {
            services.makePipeline = [](const ProjectContent&) { return std::make_unique<PlacedPipeline>(); };
            services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        }
        // Suggesting zooms waits on the fixture's `frames`, so a test decides when the frames have
        // been read and which tap effects they showed.
        services.grabEventFrames = [this](const std::vector<TouchGesture>&, const ProjectContent&) {
            return grab(frames);
        };
        model = EditorModel::open(bundle, services);
        if (withRenderer)
            main.runUntilIdle();
        // Start from a document without suggested zooms.
        model->applyEdits([&] {
            ProjectEdits edits = model->edits();
            edits.zooms.clear();
            return edits;
        }());
        return model;
    }
    // A static coroutine that takes the completion by value: its frame holds its own copy across
    // the wait and needs neither the fixture nor the calling lambda.
    static Task<std::map<double, TapEffect>> grab(Completion<std::map<double, TapEffect>> frames) {
        co_return co_await frames.wait();
    }

    // Declaration order matters: the bundle is built from the folder's path, and the model,
    // declared after both the folder and the executor, is destroyed before them.
    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle{folder.path()};
    std::shared_ptr<EditorModel> model;
    Completion<std::map<double, TapEffect>> frames;
};

// The log has two touches, at 5.1 s on (0.2, 0.4) and at 7.1 s on (0.4, 0.6). The block added at 4
// s ends at 6 s and so holds just the first of them.
TEST_F(EditorZoomsTest, ZoomsAddedAimedAndRemoved) {
    RecordingLog log;
    for (int i = 0; i <= 300; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        const bool pressed = (i >= 51 && i <= 52) || (i >= 71 && i <= 72);
        sample.pointer = i >= 71 ? Point{0.4, 0.6} : Point{0.2, 0.4};
        sample.isPressed = pressed;
        log.samples.push_back(sample);
    }
    open(30, log);
    model->setPlayhead(4);
    model->zooms().addZoomAtPlayhead();
    ASSERT_EQ(model->edits().zooms.size(), 1u);
    const ZoomBlock added = model->edits().zooms[0];
    EXPECT_EQ(added.start, 4);
    EXPECT_EQ(added.end, 6);
    EXPECT_EQ(added.zoom, 1.8);
    EXPECT_EQ(model->selection().get(), EditorSelection::zoom(added.id));
    model->zooms().addZoomAtPlayhead();  // inside the zoom: nothing
    EXPECT_EQ(model->edits().zooms.size(), 1u);
    // Stretching the block to 4–8 s brings the second touch in, so aiming gives the mean of both
    // points: ((0.2 + 0.4) / 2, (0.4 + 0.6) / 2) = (0.3, 0.5).
    model->timing().moveBlock({BlockKind::zoom, added.id}, false, 4, 8);
    model->zooms().aimZoomAtTaps(added.id);
    EXPECT_NEAR(model->edits().zooms[0].target.x, 0.3, 1e-9);
    EXPECT_NEAR(model->edits().zooms[0].target.y, 0.5, 1e-9);
    // Works on a copy of the document, so the model keeps its level while the update shows that a
    // level of 5 is held to the maximum of 3.
    ProjectEdits edits = model->edits();
    EditorZooms::updateZoom(edits, added.id, [](ZoomBlock& z) { z.zoom = 5; });
    EXPECT_EQ(edits.zooms[0].zoom, 3);
    // The added block has been selected since it was created; removing it must not leave a
    // selection that names a missing block.
    model->zooms().removeZoom(added.id);
    EXPECT_FALSE(model->selection().get());
}

TEST_F(EditorZoomsTest, FramingAZoomAimsItAtTheRectangleInOneUndoStepPerDrag) {
    open(10, {}, true);
    ZoomBlock zoom;
    zoom.start = 1;
    zoom.end = 3;
    zoom.origin = ZoomOrigin::suggested;
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.zooms = {zoom}; });
    // Counted after the setup edit, so that the difference at the end is due to framing alone.
    const std::size_t steps = model->history().undoStack.size();
    // Half the stage wide around its centre: level 2, aimed at the phone's middle.
    model->zooms().frameZoom(zoom.id, {{0.25, 0.25}, {0.5, 0.5}});
    // The second call of the same drag replaces the first result and joins its undo step. A width
    // of 0.4 gives level 1 / 0.4 = 2.5, and the rectangle's centre stays at (0.5, 0.5).
    model->zooms().frameZoom(zoom.id, {{0.3, 0.25}, {0.4, 0.5}});
    const ZoomBlock& framed = model->edits().zooms.front();
    EXPECT_DOUBLE_EQ(framed.zoom, 2.5);
    EXPECT_DOUBLE_EQ(framed.target.x, 0.5);  // (0.5 × 1000 − 400) / 200
    EXPECT_DOUBLE_EQ(framed.target.y, 0.5);  // (0.5 × 600 − 50) / 500
    // Framing a suggestion makes it the user's: with the edited origin it no longer counts among
    // the suggestions that are replaced or removed together.
    EXPECT_TRUE(framed.isManual);
    EXPECT_EQ(framed.origin, ZoomOrigin::edited);
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
}

// Without a pipeline there is no phone placement to convert the rectangle with, so the whole block
// must compare equal to the one put in.
TEST_F(EditorZoomsTest, FramingWithoutARendererChangesNothing) {
    open(10);
    ZoomBlock zoom;
    zoom.end = 2;
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->zooms().frameZoom(zoom.id, {{0.25, 0.25}, {0.5, 0.5}});
    EXPECT_EQ(model->edits().zooms.front(), zoom);
}

// Fresh suggestions replace the stale ones, never a zoom of the user's or one that
// overlaps it, in one undo step; keeping or removing them all is one step more.
TEST_F(EditorZoomsTest, SuggestionsReplaceOnlySuggestionsAndAreKeptOrRemovedAtOnce) {
    // Taps at 2 s and 20 s: the first falls inside the user's zoom and gets no suggestion, the
    // second is free to get one.
    open(30, tapsAt({20, 200}));
    const ZoomBlock own = zoomAt(1, 3);  // over the tap at 2 s
    const ZoomBlock stale = zoomAt(10, 12, ZoomOrigin::suggested);
    model->edit(std::nullopt, [&](ProjectEdits& e) {
        e.zooms = {own, stale};
        // Starts in another camera mode and with a selection, so the switch to zoom blocks and the
        // cleared selection below are real changes.
        e.cameraMode = CameraMode::recorded;
    });
    model->setSelection(EditorSelection::zoom(own.id));
    EXPECT_EQ(model->zooms().suggestionCount(), 1);
    const std::size_t steps = model->history().undoStack.size();

    model->zooms().suggestZooms();
    EXPECT_EQ(model->edits().zooms[1], stale);  // nothing until the frames are read
    // An empty map means that no tap effects were found, and the tap at 20 s still gets its zoom.
    // The waiting work resumes on the executor, hence the run until idle.
    frames.setValue(std::map<double, TapEffect>{});
    main.runUntilIdle();
    const std::vector<ZoomBlock> suggested = model->edits().zooms;
    ASSERT_EQ(suggested.size(), 2u);
    EXPECT_EQ(suggested[0], own);
    EXPECT_EQ(suggested[1].origin, ZoomOrigin::suggested);
    EXPECT_TRUE(suggested[1].start <= 20 && 20 < suggested[1].end) << suggested[1].start << "…" << suggested[1].end;
    EXPECT_EQ(model->edits().cameraMode, CameraMode::zoomBlocks);
    EXPECT_FALSE(model->selection().get());
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
    EXPECT_EQ(model->zooms().suggestionCount(), 1);

    model->zooms().editKeepSuggestedZooms();
    EXPECT_EQ(model->zooms().suggestionCount(), 0);
    EXPECT_EQ(model->edits().zooms[1].origin, ZoomOrigin::edited);
    EXPECT_EQ(model->edits().zooms[1].start, suggested[1].start);
    // Undoing the keep restores the suggested origin, without which there would be nothing to
    // remove. The stack goes from steps + 2 back to steps + 1, and the removal makes it steps + 2
    // again.
    model->undo();
    EXPECT_EQ(model->edits().zooms, suggested);
    model->zooms().removeSuggestedZooms();
    EXPECT_EQ(model->edits().zooms, std::vector<ZoomBlock>{own});
    EXPECT_EQ(model->history().undoStack.size(), steps + 2);
}

TEST_F(EditorZoomsTest, ReplacingTheZoomsFollowsTheNewBlocksInOneStep) {
    open();
    model->edit(std::nullopt, [&](ProjectEdits& e) {
        e.zooms = {zoomAt(1, 3), zoomAt(10, 12, ZoomOrigin::suggested)};
        e.cameraMode = CameraMode::recorded;
    });
    const std::size_t steps = model->history().undoStack.size();
    const std::vector<ZoomBlock> recorded{zoomAt(4, 6, ZoomOrigin::recorded)};
    // Unlike suggesting, this drops the user's edited zoom too: the list becomes exactly the one
    // given, and the camera mode changes in the same undo step.
    model->zooms().editReplaceZooms(recorded);
    EXPECT_EQ(model->edits().zooms, recorded);
    EXPECT_EQ(model->edits().cameraMode, CameraMode::zoomBlocks);
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
}

}  // namespace
}  // namespace mirovan
