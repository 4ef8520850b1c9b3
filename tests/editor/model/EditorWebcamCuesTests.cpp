// Webcam cues and the bubble at the playhead: adding cues, moving the bubble, its drawn
// pose and the canvas shape its gestures work in.
#include "editor/model/EditorWebcamCues.h"

#include <gtest/gtest.h>

#include "editor/model/BlockEditingSupport.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/model/MaskEditingSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

// Draws nothing, on a picture rounded to whole pixels: not quite the canvas's shape.
class RoundedPicturePipeline final : public EmptyFramesPipeline {
public:
    std::optional<PixelDimensions> outputSize() const override { return PixelDimensions{1282, 720}; }
};

class EditorWebcamCuesTest : public BlockEditingTest {};

// The bubble's drag target is the bubble as the preview draws it: one that shrinks during
// zooms is as small as the zoom of the camera shown.
TEST_F(EditorWebcamCuesTest, TheWebcamPoseAtThePlayheadFollowsTheShownCamerasZoom) {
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
    const auto atRest = model->webcamCues().webcamPoseAtPlayhead();
    ASSERT_TRUE(atRest);
    model->stillPreview().showFrame(std::nullopt, StageCamera{{0.5, 0.5}, 2});
    const auto zoomed = model->webcamCues().webcamPoseAtPlayhead();
    ASSERT_TRUE(zoomed);
    EXPECT_LT(zoomed->rect.height(), atRest->rect.height() * 0.9);
    model->stillPreview().showFrame(std::nullopt, StageCamera{{0.5, 0.5}, 1});
    EXPECT_EQ(model->webcamCues().webcamPoseAtPlayhead()->rect, atRest->rect);
}

TEST_F(EditorWebcamCuesTest, WebcamCuesAndBubbleMoves) {
    open(30);
    set([&](ProjectEdits& e) {
        e.webcam.isVisible = false;
        e.webcam.center = {0.8, 0.2};
        e.webcamMoves = {WebcamKeyframe{5, {0.1, 0.9}, 0.26, 1, false, std::nullopt}};
    });
    model->webcamCues().addWebcamCue(WebcamMode::hidden, 3);
    ASSERT_EQ(model->edits().webcamCues.size(), 1u);
    EXPECT_EQ(model->edits().webcamCues[0].end, 6);
    EXPECT_TRUE(model->edits().webcam.isVisible);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 3);
    model->webcamCues().addWebcamCue(WebcamMode::hidden, 5.6);  // inside the cue
    EXPECT_EQ(model->edits().webcamCues.size(), 1u);
    model->setPlayhead(0);
    const auto steps = model->history().undoStack.size();
    model->webcamCues().moveWebcamBubble({0.5, 0.5});  // by (-0.3, +0.3) everywhere
    EXPECT_EQ(model->edits().webcamMoves[0].center, (Point{0, 1}));
    EXPECT_NEAR(model->edits().webcam.center.x, 0.5, 1e-9);
    EXPECT_NEAR(model->edits().webcam.center.y, 0.5, 1e-9);
    model->webcamCues().moveWebcamBubble({0.4, 0.5});  // within 0.6 s: the same undo step
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
    model->webcamCues().moveWebcamBubble(model->webcamCues().webcamBubbleAtPlayhead().center);
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
}

// The bubble is moved in the shape of the picture it is drawn on, the canvas's until one exists.
TEST_F(EditorWebcamCuesTest, BubbleGesturesUseTheRenderedPicturesAspect) {
    bundle = makeBundle(folder.path(), 10);
    EditorServices services(main);
    services.makePipeline = [](const ProjectContent&) { return std::make_unique<RoundedPicturePipeline>(); };
    services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
    EXPECT_DOUBLE_EQ(EditorModel::open(bundle, services)->webcamCues().bubbleCanvasAspect(), 1282.0 / 720.0);
    auto bare = EditorModel::open(bundle, EditorServices(main));
    EXPECT_DOUBLE_EQ(bare->webcamCues().bubbleCanvasAspect(), bare->canvasGeometry().aspect);
}

}  // namespace
}  // namespace mirovan
