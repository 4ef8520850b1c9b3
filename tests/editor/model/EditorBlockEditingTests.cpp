// Selection and deleting it, captions, zooms and webcam cues.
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
// The random id lets two captions with the same times still be told apart.
CaptionLine captionAt(double start, double end) { return {Uuid::random(), start, end, "words"}; }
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
            // Changes a copy and returns it, so the model receives the finished document in one
            // call.
            ProjectEdits edits = model->edits();
            edits.zooms.clear();
            return edits;
        }());
        return model;
    }
    // Puts blocks into the document through applyEdits, which adds no undo step. It needs a model,
    // so open() has to come first.
    void set(const std::function<void(ProjectEdits&)>& change) {
        ProjectEdits edits = model->edits();
        change(edits);
        model->applyEdits(edits);
    }

    Folder folder;
    ManualExecutor main;
    // Built from folder.path() and therefore declared after folder; open() replaces it with the
    // bundle it makes.
    ProjectBundle bundle{folder.path()};
    std::shared_ptr<EditorModel> model;
};

TEST_F(EditorBlockEditingTest, SelectingABlockRevealsItOnlyWhenThePlayheadIsOutside) {
    open();
    const ZoomBlock zoom = zoomAt(10, 14);
    set([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    // The playhead was outside the zoom and is moved to its middle: (10 + 14) / 2 = 12.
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
    // The second argument decides whether the selection is extended. With true the caption becomes
    // the primary and the zoom moves to the extra selection.
    model->selectBlock(EditorSelection::caption(caption.id), true);
    EXPECT_EQ(model->selectedRefs(), (BlockIds{zoom.id, caption.id}));
    model->setSelection(EditorSelection::zoom(zoom.id));
    // Setting the primary directly to another block that can be grouped leaves the extra ids as
    // they were, so the zoom is now in both.
    EXPECT_EQ(model->extraSelection().get(), BlockIds{zoom.id});
    // A slice, the camera, the music and a sound lane cannot be part of a group. The pair is
    // selected again in each round, so there is an extra selection to clear every time.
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
    // Extending with a block that is already selected takes it out. Of the three zooms two are
    // left, one promoted to primary and one in the extra selection.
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
    // The zoom and the mask are of different kinds but are deleted together, so the history may
    // grow by just one step.
    const auto steps = model->history().undoStack.size();
    model->deleteSelection();
    EXPECT_TRUE(model->edits().zooms.empty());
    EXPECT_TRUE(model->edits().masks.empty());
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
    EXPECT_FALSE(model->selection().get());

    // The only slice stays; a lane is muted and stays selected; undo unmutes it.
    model->setSelection(EditorSelection::slice(model->edits().slices[0].id));
    // Besides keeping the slice, this must record no undo step. The second undo further down
    // relies on that: the first one unmutes the lane, and the next has to reach the deletion of
    // the zoom and the mask.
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
    // The blocks are back but their selection is not, so both are selected again, with the mask as
    // primary and the zoom as extra.
    model->selectBlock(EditorSelection::zoom(zoom.id), false);
    model->selectBlock(EditorSelection::mask(mask.id), true);
    ASSERT_EQ(model->selectedRefs().size(), 2u);
    set([&](ProjectEdits& e) { e.zooms.clear(); });  // the zoom was in the extra selection
    EXPECT_EQ(model->selection().get(), EditorSelection::mask(mask.id));
    EXPECT_TRUE(model->extraSelection().get().empty());
    set([&](ProjectEdits& e) { e.masks.clear(); });
    // With the mask gone too, no selected block is left to take over as primary.
    EXPECT_FALSE(model->selection().get());
}

TEST_F(EditorBlockEditingTest, AddingCaptionsNeedsMoreThanThreeTenthsFree) {
    open(30);
    const CaptionLine next = captionAt(5.3, 7);
    set([&](ProjectEdits& e) {
        e.captions = {next};
        e.showsCaptions = false;
    });
    struct Case {
        double nextStart;
        double at;
        std::optional<double> addedEnd;
    };
    // The gap has to be larger than 0.3 s. From 5.0 to 5.3 is too short, while 5.31 leaves room
    // for a caption cut off at 5.31. With the next one at 9 the new caption gets its full 2 s. 9.5
    // lies inside the caption from 9 to 11, and 29.75 has just 0.15 s before the one at 29.9.
    const std::vector<Case> cases{{5.3, 5.0, std::nullopt}, {5.31, 5.0, 5.31}, {9, 5.0, 7.0}, {9, 9.5, std::nullopt},
                                  {29.9, 29.75, std::nullopt}};
    for (const Case& c : cases) {
        set([&](ProjectEdits& e) {
            // Each case starts again from a single caption with captions hidden. A refused
            // addition then shows as a count of 1, and a successful one has to turn showsCaptions
            // back on.
            e.captions = {CaptionLine{next.id, c.nextStart, c.nextStart + 2, ""}};
            e.showsCaptions = false;
        });
        model->addCaptionAtPlayhead(c.at);
        if (!c.addedEnd) {
            EXPECT_EQ(model->edits().captions.size(), 1u) << c.at;
            continue;
        }
        ASSERT_EQ(model->edits().captions.size(), 2u);
        // Captions are kept in order of time, so the new one sits at index 0, before the caption
        // it was fitted in front of.
        EXPECT_EQ(model->edits().captions[0].start, c.at);
        EXPECT_NEAR(model->edits().captions[0].end, *c.addedEnd, 1e-9);
        EXPECT_TRUE(model->edits().showsCaptions);
        EXPECT_EQ(model->selection().get(), EditorSelection::caption(model->edits().captions[0].id));
        // The playhead stays at the start of the new caption, although selecting a block from
        // outside would move it to the middle.
        EXPECT_DOUBLE_EQ(model->playhead().get(), c.at);
    }
    model->editShowsCaptions(false);
    EXPECT_FALSE(model->captionAtPlayhead());
}

TEST_F(EditorBlockEditingTest, ZoomsAddedAimedAndRemoved) {
    RecordingLog log;
    for (int i = 0; i <= 300; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        // Two short presses, at 5.1 to 5.2 s and at 7.1 to 7.2 s. The pointer is at (0.2, 0.4) for
        // the first and has moved to (0.4, 0.6) by the second.
        const bool pressed = (i >= 51 && i <= 52) || (i >= 71 && i <= 72);
        sample.pointer = i >= 71 ? Point{0.4, 0.6} : Point{0.2, 0.4};
        sample.isPressed = pressed;
        log.samples.push_back(sample);
    }
    open(30, log);
    model->setPlayhead(4);
    model->addZoomAtPlayhead();
    ASSERT_EQ(model->edits().zooms.size(), 1u);
    const ZoomBlock added = model->edits().zooms[0];
    // With nothing in the way, a new zoom starts at the playhead, lasts 2 s and magnifies 1.8
    // times.
    EXPECT_EQ(added.start, 4);
    EXPECT_EQ(added.end, 6);
    EXPECT_EQ(added.zoom, 1.8);
    EXPECT_EQ(model->selection().get(), EditorSelection::zoom(added.id));
    model->addZoomAtPlayhead();  // inside the zoom: nothing
    EXPECT_EQ(model->edits().zooms.size(), 1u);
    // Stretched from 4…6 to 4…8 so that it covers both presses; before that it held just the
    // first.
    model->timing().moveBlock({BlockKind::zoom, added.id}, false, 4, 8);
    model->aimZoomAtTaps(added.id);
    // The target is the mean of the two taps: x is (0.2 + 0.4) / 2 = 0.3 and y is (0.4 + 0.6) / 2
    // = 0.5.
    EXPECT_NEAR(model->edits().zooms[0].target.x, 0.3, 1e-9);
    EXPECT_NEAR(model->edits().zooms[0].target.y, 0.5, 1e-9);
    ProjectEdits edits = model->edits();
    // Static, and works on the document it is given, here a copy, so the model is not changed. The
    // limit is applied after the callback has run, which brings the 5 down to 3.
    EditorModel::updateZoom(edits, added.id, [](ZoomBlock& z) { z.zoom = 5; });
    EXPECT_EQ(edits.zooms[0].zoom, 3);
    model->removeZoom(added.id);
    EXPECT_FALSE(model->selection().get());
}

// The bubble's drag target is the bubble as the preview draws it: one that shrinks during
// zooms is as small as the zoom of the camera shown.
TEST_F(EditorBlockEditingTest, TheWebcamPoseAtThePlayheadFollowsTheShownCamerasZoom) {
    // Opens the model without open(), because the camera segment has to be in the bundle, and the
    // pipeline and display link in the services, before the model is made.
    bundle = makeBundle(folder.path(), 30);
    bundle.writeWebcamSegments({VideoSegment{"webcam-0.mov", 0, 30, 640, 480}});
    EditorServices services(main);
    services.makePipeline = [](const ProjectContent&) { return std::make_unique<editortest::PlainPipeline>(); };
    services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
    model = EditorModel::open(bundle, services);
    set([](ProjectEdits& e) {
        e.webcam.isVisible = true;
        e.webcam.shrinksOnZoom = true;
    });
    model->setPlayhead(5);
    const auto atRest = model->webcamPoseAtPlayhead();
    ASSERT_TRUE(atRest);
    // Passes no picture, just a camera at zoom 2. The pose has to follow that camera, since the
    // document holds no zoom at the playhead.
    model->showFrame(std::nullopt, StageCamera{{0.5, 0.5}, 2});
    const auto zoomed = model->webcamPoseAtPlayhead();
    ASSERT_TRUE(zoomed);
    EXPECT_LT(zoomed->rect.height(), atRest->rect.height() * 0.9);
    model->showFrame(std::nullopt, StageCamera{{0.5, 0.5}, 1});
    // Exact equality is meant here: the pose is worked out from the camera shown, so no shrinking
    // may remain once it is back at 1.
    EXPECT_EQ(model->webcamPoseAtPlayhead()->rect, atRest->rect);
}

TEST_F(EditorBlockEditingTest, WebcamCuesAndBubbleMoves) {
    open(30);
    set([&](ProjectEdits& e) {
        e.webcam.isVisible = false;
        e.webcam.center = {0.8, 0.2};
        e.webcamMoves = {WebcamKeyframe{5, {0.1, 0.9}, 0.26, 1, false, std::nullopt}};
    });
    model->addWebcamCue(WebcamMode::hidden, 3);
    ASSERT_EQ(model->edits().webcamCues.size(), 1u);
    // With no cue after it, a new cue lasts 3 s, from 3 to 6. Adding it also makes the bubble
    // visible, which was switched off above.
    EXPECT_EQ(model->edits().webcamCues[0].end, 6);
    EXPECT_TRUE(model->edits().webcam.isVisible);
    // The playhead goes to the start of the cue and not to its middle at 4.5.
    EXPECT_DOUBLE_EQ(model->playhead().get(), 3);
    model->addWebcamCue(WebcamMode::hidden, 5.6);  // inside the cue
    EXPECT_EQ(model->edits().webcamCues.size(), 1u);
    // Puts the playhead before the keyframe at 5, so the drag starts from the bubble's own center
    // at (0.8, 0.2).
    model->setPlayhead(0);
    const auto steps = model->history().undoStack.size();
    model->moveWebcamBubble({0.5, 0.5});  // by (-0.3, +0.3) everywhere
    // The keyframe shifts by the same offset and is then held within 0 to 1: x is 0.1 - 0.3 =
    // -0.2, kept at 0, and y is 0.9 + 0.3 = 1.2, kept at 1.
    EXPECT_EQ(model->edits().webcamMoves[0].center, (Point{0, 1}));
    EXPECT_NEAR(model->edits().webcam.center.x, 0.5, 1e-9);
    EXPECT_NEAR(model->edits().webcam.center.y, 0.5, 1e-9);
    model->moveWebcamBubble({0.4, 0.5});  // within 0.6 s: the same undo step
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
    // The target is the center the bubble already has, so the offset is zero and the history must
    // not grow.
    model->moveWebcamBubble(model->webcamBubbleAtPlayhead().center);
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
}

}  // namespace
}  // namespace mirovan
