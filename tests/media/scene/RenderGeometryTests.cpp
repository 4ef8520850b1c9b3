/*
 * Pins the arithmetic that turns a stage and a video into render rectangles. The first tests feed
 * fixed numbers to the canvas size, zoom limit and rectangle conversions. The rest run
 * RecordingScene::layout on a generic frame and read the resulting screen, phone and pointer, with
 * one handing its scene to RenderGeometry::of. The tests share no state, so their order doesn't
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "media/scene/RenderGeometry.h"

namespace mirovan {
namespace {

// The bezel takes room from the screen, so tests that expect exact sizes pass 0, and those that
// check only ratios or limits keep the default.
ResolvedFrame genericFrame(double bezel = 7) {
    GenericFrameStyle style;
    style.bezel = bezel;
    return {ResolvedFrame::Generic{style, std::nullopt}};
}

TEST(RenderGeometryTest, OutputSizeFitsTheCanvasOfTheEditsAspectIntoTheBounds) {
    struct Case {
        CanvasAspect aspect;
        Size stage;
        Size bounds;
        int width;
        int height;
    };
    for (const Case& c : {Case{CanvasAspect::free, {1280, 800}, {1280, 720}, 1152, 720},
                          Case{CanvasAspect::portrait, {1280, 720}, {1280, 720}, 404, 720},
                          Case{CanvasAspect::square, {1280, 720}, {1280, 720}, 720, 720},
                          Case{CanvasAspect::widescreen, {1000, 2000}, {1920, 1080}, 1920, 1080},
                          Case{CanvasAspect::classic, {900, 600}, {1280, 720}, 960, 720},
                          Case{CanvasAspect::free, {1280, 720}, {1, 1}, 2, 2}}) {
        // The canvas is scaled to fit the bounds, then made even. Free keeps the stage's own 1280
        // × 800, scaled by 720 / 800 to 1152 × 720. Portrait is 720 × 1280, and 405 × 720 becomes
        // 404 wide, so odd sizes go down. Bounds of 1 × 1 still give 2 × 2, the smallest even
        // size.
        const PixelDimensions size = evenPixelSize(renderCanvasSize(c.aspect, c.stage), c.bounds);
        EXPECT_EQ(size.width, c.width) << static_cast<int>(c.aspect);
        EXPECT_EQ(size.height, c.height) << static_cast<int>(c.aspect);
    }
    EXPECT_EQ(renderCanvasSize(CanvasAspect::portrait, {1280, 720}).width, 720);
    EXPECT_EQ(renderCanvasSize(CanvasAspect::portrait, {1280, 720}).height, 1280);
}

TEST(RenderGeometryTest, ZoomLimitFollowsHowMuchOfTheStageTheVideoSpans) {
    // The limit is the stage's width over the video's, held between 1 and 3: 1000 / 1200 is raised
    // to 1 and 1000 / 300 is cut to 3. An empty video gets 3 instead of a division by zero. The
    // outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((RenderGeometry{{1000, 800}, {{0, 0}, {1200, 800}}}.zoomLimit()), 1);
    EXPECT_EQ((RenderGeometry{{1000, 800}, {{0, 0}, {300, 800}}}.zoomLimit()), 3);
    EXPECT_EQ((RenderGeometry{{1000, 800}, {{0, 0}, {0, 0}}}.zoomLimit()), 3);
    EXPECT_DOUBLE_EQ((RenderGeometry{{1000, 800}, {{0, 0}, {500, 800}}}.zoomLimit()), 2);
}

TEST(RenderGeometryTest, VideoAndCanvasRelativeRectanglesConvertBothWays) {
    const RenderGeometry geometry{{1000, 500}, {{400, 50}, {200, 400}}};
    const Rect onVideo{{0.25, 0.5}, {0.5, 0.25}};
    // Goes through canvas points: x is 400 + 0.25 × 200 = 450, over 1000 gives 0.45, and y is 50 +
    // 0.5 × 400 = 250, over 500 gives 0.5. Sizes scale without the offset, so the width is 0.5 ×
    // 200 / 1000 = 0.1.
    const Rect onCanvas = geometry.canvasRelativeRect(onVideo);
    EXPECT_DOUBLE_EQ(onCanvas.minX(), 0.45);
    EXPECT_DOUBLE_EQ(onCanvas.minY(), 0.5);
    EXPECT_DOUBLE_EQ(onCanvas.width(), 0.1);
    EXPECT_DOUBLE_EQ(onCanvas.height(), 0.2);
    const Rect back = geometry.videoRelativeRect(onCanvas);
    EXPECT_NEAR(back.minX(), onVideo.minX(), 1e-12);
    EXPECT_NEAR(back.minY(), onVideo.minY(), 1e-12);
    EXPECT_NEAR(back.width(), onVideo.width(), 1e-12);
    EXPECT_NEAR(back.height(), onVideo.height(), 1e-12);
}

TEST(RecordingSceneTest, LayoutCentresTheFramedPhoneInItsRoom) {
    Appearance look;
    look.stagePhoneScale = 0.8;
    const ResolvedFrame frame = genericFrame(0);
    // The room is (1048 − 48) × 0.8 = 800 points each way. A 1 : 2 video fills its height at 400 ×
    // 800, which leaves (1048 − 400) / 2 = 324 at the left and (1048 − 800) / 2 = 124 at the top.
    const RecordingScene scene = RecordingScene::layout(look, frame, {1048, 1048}, {500, 1000});
    // No bezel: the screen is the phone, as high as the room allows.
    EXPECT_DOUBLE_EQ(scene.screenSize.height, 800);
    EXPECT_DOUBLE_EQ(scene.screenSize.width, 400);
    EXPECT_DOUBLE_EQ(scene.phoneRect.minX(), 324);
    EXPECT_DOUBLE_EQ(scene.phoneRect.minY(), 124);
    EXPECT_DOUBLE_EQ(scene.pointerDiameter, 0.11 * 400);
    EXPECT_EQ(scene.canvasRect, (Rect{{0, 0}, {1048, 1048}}));
    EXPECT_EQ(scene, RecordingScene::layout(look, frame, {1048, 1048}, {500, 1000}));
}

TEST(RecordingSceneTest, LayoutEdgeCases) {
    Appearance look;
    // An unknown video size takes a tall phone's aspect and gives no pointer.
    const RecordingScene unknown = RecordingScene::layout(look, genericFrame(), {1280, 720}, {0, 0});
    EXPECT_NEAR(unknown.screenSize.width / unknown.screenSize.height, 6.0 / 13.0, 1e-9);
    EXPECT_EQ(unknown.pointerDiameter, 0);
    // A tiny canvas still gives a screen of at least one point.
    const RecordingScene tiny = RecordingScene::layout(look, genericFrame(), {40, 40}, {100, 200});
    // The canvas of 40 points is smaller than the 48 that layout takes off for margins, so the
    // room would be negative without a lower limit.
    EXPECT_GE(tiny.screenSize.width, 1);
    // A far offset keeps the phone on the canvas; a non-finite one is no offset.
    look.stagePhoneOffset = {0.9, 0};
    const RecordingScene pushed = RecordingScene::layout(look, genericFrame(), {1280, 720}, {1080, 2400});
    EXPECT_LE(pushed.phoneRect.maxX(), 1280 + 1e-9);
    look.stagePhoneOffset = {std::numeric_limits<double>::quiet_NaN(), 0};
    const RecordingScene centred = RecordingScene::layout(look, genericFrame(), {1280, 720}, {1080, 2400});
    EXPECT_NEAR(centred.phoneRect.midX(), 640, 1e-9);
}

TEST(RecordingSceneTest, AGenericBezelLetterboxesTheVideo) {
    Appearance look;
    const ResolvedFrame frame = genericFrame(0);
    // The screen takes the video's aspect when it is known, so ask for a wider video.
    const Rect video = videoRectInFrame(frame, {400, 800}, {800, 800});
    // A square video in a 400 × 800 screen is bound by the width, and the 400 points left over in
    // height are split into 200 above and 200 below.
    EXPECT_DOUBLE_EQ(video.width(), 400);
    EXPECT_DOUBLE_EQ(video.height(), 400);
    EXPECT_DOUBLE_EQ(video.minY(), 200);
    const RenderGeometry geometry =
        RenderGeometry::of(RecordingScene::layout(look, frame, {1000, 1000}, {500, 1000}), frame, {500, 1000});
    EXPECT_GT(geometry.videoRect.width(), 0);
}

}  // namespace
}  // namespace mirovan
