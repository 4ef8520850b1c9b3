/*
 * Checks the arithmetic that places the phone on its stage and the dragging of the phone across
 * it. A layout is computed in one go from an input of canvas, frame, video size and camera, and
 * its answers are then compared with hand-worked numbers. Stage points are positions before the
 * camera is applied and view points are positions after it; several tests go from one to the other
 * and back. Empty sizes are covered too, since much of the maths divides by them.
 */
#include <gtest/gtest.h>

#include "model/stage/PhoneDrag.h"
#include "model/stage/StageLayout.h"

namespace mirovan {
namespace {

// A video size of zero stands for a phone whose first frame has not arrived.
StageLayout::Input genericPhone(Size canvas, Size video = {1080, 2400}) {
    StageLayout::Input input;
    input.canvas = canvas;
    input.frame.metrics = FrameMetrics::forBezel(12);
    input.videoSize = video;
    return input;
}

TEST(StageLayout, GenericBezelWorkedExampleFillsTheScaledStageHeight) {
    // The phone is 0.86 * 652 = 560.72 high. The bezel takes 16.530 of that, leaving a screen
    // 544.190 high, and 544.190 * 1080 / 2400 gives its width of 244.886.
    const StageLayout layout = StageLayout::of(genericPhone({1000, 700}));
    EXPECT_EQ(layout.stage, (Rect{{0, 0}, {1000, 700}}));
    EXPECT_NEAR(layout.screenSize.width, 244.886, 1e-3);
    EXPECT_NEAR(layout.screenSize.height, 544.190, 1e-3);
    EXPECT_NEAR(layout.phoneSize.width, 261.415, 1e-3);
    EXPECT_NEAR(layout.phoneSize.height, 0.86 * (700 - 48), 1e-9);
    EXPECT_NEAR(layout.phoneCenter.x, 500, 1e-9);
    // The picture fits the screen exactly (same aspect), inset by the bezel padding.
    EXPECT_NEAR(layout.videoRect.width(), layout.screenSize.width, 1e-6);
    // The picture's rectangle is measured from the phone's own corner, so its left edge is just
    // one side of the bezel, 8.265.
    EXPECT_NEAR(layout.videoRect.minX(), 16.530 / 2, 1e-3);
}

TEST(StageLayout, AspectCardIsInsetAndCentredWithRoundedCorners) {
    StageLayout::Input input = genericPhone({1200, 900});
    input.fills = false;
    input.aspect = CanvasAspect::widescreen;
    const StageLayout layout = StageLayout::of(input);
    // The card keeps 24 points free on each side: 1200 - 48 = 1152 wide, and 1152 * 9 / 16 = 648
    // high. That is below the 852 points available, so the width is what limits it.
    EXPECT_NEAR(layout.stage.width(), 1152, 1e-9);
    EXPECT_NEAR(layout.stage.height(), 648, 1e-9);
    EXPECT_NEAR(layout.stage.midY(), 450, 1e-9);
    EXPECT_EQ(layout.canvasRect, layout.stage);
    EXPECT_EQ(layout.cornerRadius, 20);
}

TEST(StageLayout, TargetCameraMovesAndScalesThePhoneAboutTheFocus) {
    StageLayout::Input input = genericPhone({1000, 700});
    input.camera = {{0.5, 0.5}, 2};
    EXPECT_NEAR(StageLayout::of(input).phonePosition.x, 500, 1e-9);
    // The dragged centre is a stage point, so the camera still acts on it: 100 right of the focus
    // becomes 200 at zoom 2, giving 700.
    input.dragCenter = Point{600, 350};
    const StageLayout moved = StageLayout::of(input);
    EXPECT_NEAR(moved.phonePosition.x, 700, 1e-9);
    EXPECT_NEAR(moved.zoomedPhoneSize.width, 2 * moved.phoneSize.width, 1e-9);
}

TEST(StageLayout, CameraMappingsAreInversesOfEachOther) {
    const Rect stage{{0, 0}, {1000, 1000}};
    const StageCamera identity;
    EXPECT_EQ(cameraViewPoint(identity, stage, {123, 456}), (Point{123, 456}));
    // The focus is a fraction of the stage, here the point (250, 250), and it lands in the middle
    // of the view. A point 250 further along lands 500 further, at 1000.
    const StageCamera zoomed{{0.25, 0.25}, 2};
    EXPECT_EQ(cameraViewPoint(zoomed, stage, {250, 250}), (Point{500, 500}));
    EXPECT_EQ(cameraViewPoint(zoomed, stage, {500, 500}), (Point{1000, 1000}));
    EXPECT_EQ(cameraStagePoint(zoomed, stage, {1000, 1000}), (Point{500, 500}));
    // A stage without width cannot be mapped, so the point comes back unchanged.
    EXPECT_EQ(cameraStagePoint(zoomed, Rect{{3, 4}, {0, 10}}, {7, 8}), (Point{7, 8}));
}

TEST(StageLayout, GlowGrowsWithIntensity) {
    const StageLayout layout = StageLayout::of(genericPhone({1000, 700}));
    const double w = layout.phoneSize.width;
    // The glow has the same reach at 0 and 0.2, so it grows only above some intensity from there
    // on. At 1 it is 1 + 2 * 2.02 = 5.04 phone widths wide.
    for (auto [intensity, perSide] : {std::pair{0.0, 0.83}, {0.2, 0.83}, {1.0, 2.02}}) {
        const Rect glow = layout.glowRect(intensity);
        EXPECT_NEAR(glow.width(), w + 2 * perSide * w, 1e-9) << intensity;
        EXPECT_NEAR(glow.midX(), layout.phoneCenter.x, 1e-9);
    }
}

TEST(StageLayout, LocatorFindsThePictureThroughTheCameraAndNothingBeforeTheFirstFrame) {
    StageLayout::Input input = genericPhone({1000, 700});
    input.camera = {{0.5, 0.5}, 2};
    const StageLayout layout = StageLayout::of(input);
    // Takes the picture's top right corner out to the view, so that locating it has to undo the
    // camera as well as the layout.
    const Point corner = cameraViewPoint(input.camera, layout.stage, layout.stagePointOnPicture({1, 0}));
    const auto located = layout.locatePhonePoint(corner);
    ASSERT_TRUE(located);
    EXPECT_NEAR(located->x, 1, 1e-9);
    EXPECT_NEAR(located->y, 0, 1e-9);

    const StageLayout noPicture = StageLayout::of(genericPhone({1000, 700}, {0, 0}));
    EXPECT_FALSE(noPicture.locatePhonePoint({500, 350}));
    // With no video to take an aspect from, the screen falls back to 6 by 13.
    EXPECT_NEAR(noPicture.screenSize.width / noPicture.screenSize.height, 6.0 / 13.0, 1e-12);
    EXPECT_EQ(noPicture.pointerDiameter(), 0);
}

TEST(StageLayout, EmptyStageGivesZeroNormalisedValues) {
    StageLayout layout = StageLayout::of(genericPhone({1000, 700}));
    // Emptied after the layout is made, so the phone still has a size and only the division by the
    // stage's width is at stake.
    layout.stage = Rect{{0, 0}, {0, 700}};
    EXPECT_EQ(layout.normalizedPhoneRect(), Rect{});
    EXPECT_TRUE(layout.stageFingers({{0.5, 0.5}}).empty());
}

TEST(StageLayout, FingersAreNormalisedToTheStage) {
    const StageLayout layout = StageLayout::of(genericPhone({1000, 700}));
    // The finger goes in as a fraction of the picture and comes out as a fraction of the stage.
    // The two agree here only because the phone stands in the middle.
    const auto fingers = layout.stageFingers({{0.5, 0.5}});
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_NEAR(fingers[0].x, 0.5, 1e-9);
    EXPECT_NEAR(fingers[0].y, 0.5, 1e-9);
}

TEST(PhoneDrag, ClampsToTheStageAndSnapsToTheCentreLines) {
    const Rect stage{{0, 0}, {1000, 700}};
    const Size phone{200, 400};
    struct Case {
        Size translation;
        Point center;
        bool vertical, horizontal;
    };
    // Half the phone is 100 by 200, so its centre may range from 100 to 900 across and from 200 to
    // 500 down. Vertical alignment means that x lies on the centre line, horizontal that y does.
    const Case cases[] = {
        {{1000, 0}, {900, 350}, false, true},  // pushed past the right edge: touches it
        {{6, 6}, {500, 350}, true, true},  // exactly 6 points snaps
        {{6.01, -6.01}, {506.01, 343.99}, false, false},
        {{-300, 100}, {200, 450}, false, false},
    };
    for (const Case& c : cases) {
        PhoneDrag drag = PhoneDrag::startingAt({500, 350});
        drag.update(c.translation, phone, stage);
        EXPECT_NEAR(drag.snap.center.x, c.center.x, 1e-9);
        EXPECT_NEAR(drag.snap.center.y, c.center.y, 1e-9);
        EXPECT_EQ(drag.snap.isVerticallyAligned, c.vertical);
        EXPECT_EQ(drag.snap.isHorizontallyAligned, c.horizontal);
    }
    PhoneDrag wide = PhoneDrag::startingAt({500, 350});
    // A phone wider than the stage has no room to move sideways, so it stays centred and counts as
    // aligned.
    wide.update({-333, 0}, {1200, 400}, stage);
    EXPECT_EQ(wide.snap.center.x, 500);
    EXPECT_TRUE(wide.snap.isVerticallyAligned);
}

TEST(PhoneDrag, TicksOnceOnEnteringABandAndStoresAnExactCentre) {
    const Rect stage{{0, 0}, {1000, 700}};
    PhoneDrag drag = PhoneDrag::startingAt({480, 300});
    std::vector<bool> ticks;
    // Each translation is counted from the start of the drag, so x goes 490, 496, 500, 510, 520,
    // 500. The band reaches from 494 to 506: it is entered at 496, left at 510 and entered again
    // at the end, which makes two ticks.
    for (double dx : {10.0, 16.0, 20.0, 30.0, 40.0, 20.0})
        ticks.push_back(drag.update({dx, 0}, {100, 100}, stage));
    EXPECT_EQ(ticks, (std::vector<bool>{false, true, false, false, false, true}));

    PhoneDrag both = PhoneDrag::startingAt({480, 300});
    // This reaches (498, 348), inside both bands, and the stored centre is the exact middle. That
    // is why the offset below can be compared with zero exactly.
    EXPECT_TRUE(both.update({18, 48}, {100, 100}, stage));
    EXPECT_EQ(phoneOffsetFor(both.snap.center, stage), (Point{0, 0}));
    EXPECT_EQ(phoneOffsetFor({5, 5}, Rect{}), (Point{0, 0}));
}

}  // namespace
}  // namespace mirovan
