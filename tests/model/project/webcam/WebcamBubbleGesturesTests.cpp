/*
 * Checks the arithmetic behind handling the webcam bubble: how it shrinks with the zoom, where a
 * drag puts its centre, and how pulling its dot changes size and stretch. Centres are fractions of
 * the stage, while drags and pulls are in the stage's own units, so the expected values come from
 * dividing by its sides.
 */
#include <gtest/gtest.h>

#include "model/project/webcam/WebcamBubbleGestures.h"

namespace mirovan {
namespace {

using namespace WebcamBubbleGestures;

TEST(WebcamBubbleGestures, ShrinksWithTheZoomOnlyWhenAsked) {
    WebcamBubble bubble;
    bubble.shrinksOnZoom = true;
    // The scale falls by 0.35 for each unit of zoom above 1, so 1.5 gives 1 - 0.5 * 0.35 = 0.825.
    // It stays at 1 below zoom 1 and at 0.65 from zoom 2 on.
    const std::pair<double, double> cases[] = {{1, 1}, {0.5, 1}, {1.5, 0.825}, {2, 0.65}, {3, 0.65}};
    for (const auto& [zoom, scale] : cases)
        EXPECT_DOUBLE_EQ(shrinkScale(bubble, zoom), scale) << zoom;
    bubble.shrinksOnZoom = false;
    EXPECT_EQ(shrinkScale(bubble, 2), 1);
    // A height below 1 counts as 1, which keeps the ratio finite.
    EXPECT_EQ(stageAspect({800, 0.5}), 800);
    bubble.isVisible = false;
    EXPECT_EQ(drawnRect(bubble, 1, {800, 600}), Rect{});
}

TEST(WebcamBubbleGestures, AMoveFollowsThePointerButKeepsTheBubbleOnTheStage) {
    WebcamBubble bubble;
    const Size stage{800, 600};
    // 80 of 800 across is 0.1 and -60 of 600 down is -0.1.
    const Point moved = movedCenter(bubble, {0.5, 0.5}, {80, -60}, stage);
    EXPECT_NEAR(moved.x, 0.6, 1e-9);
    EXPECT_NEAR(moved.y, 0.4, 1e-9);
    // Far outside, the bubble stays whole inside the stage.
    const Point far = movedCenter(bubble, {0.5, 0.5}, {5000, 5000}, stage);
    WebcamBubble placed = bubble;
    placed.center = far;
    const Rect rect = placed.rectIn(1, stageAspect(stage));
    EXPECT_LE(rect.maxX(), 1);
    EXPECT_LE(rect.maxY(), 1);
    EXPECT_EQ(far, movedCenter(bubble, {0.5, 0.5}, {9000, 9000}, stage));
}

TEST(WebcamBubbleGestures, PullingTheDotAwayGrowsTheBubbleWithinItsLimits) {
    const double h = 600;
    // Size, stretch and width at the start of the pull; the width 156 is 0.26 * 600.
    const ResizeStart start{0.26, 1, 156};
    struct Case {
        WebcamShape shape;
        Point middle, pull;
        double size, stretch;
    };
    // The dot sits on the side facing the middle of the stage, so the same pull to the right grows
    // a bubble on the left and shrinks one on the right. A circle's size stays within 0.15 and
    // 0.5, an adaptive bubble's stretch within 0.6 and 2.4. In the last case the height becomes
    // 216 while the width stays 156.
    const Case cases[] = {
        {WebcamShape::circle, {0.3, 0.3}, {0.1 * h, 0}, 0.36, 1},
        {WebcamShape::circle, {0.3, 0.3}, {0.4 * h, 0}, 0.5, 1},
        {WebcamShape::circle, {0.7, 0.3}, {0.1 * h, 0}, 0.16, 1},
        {WebcamShape::circle, {0.7, 0.3}, {0.4 * h, 0}, 0.15, 1},
        // Sideways an adaptive bubble changes its stretch only.
        {WebcamShape::adaptive, {0.3, 0.3}, {156, 0}, 0.26, 312 / (h * 0.26)},
        {WebcamShape::adaptive, {0.3, 0.3}, {2000, 0}, 0.26, 2.4},
        {WebcamShape::adaptive, {0.3, 0.3}, {-150, 0}, 0.26, 0.6},
        // Vertically it changes its size, and its stretch through the new height.
        {WebcamShape::adaptive, {0.3, 0.7}, {0, -60}, 0.36, 156 / (h * 0.36)},
    };
    for (const Case& c : cases) {
        const Resized r = resized(c.shape, start, c.middle, c.pull, h);
        EXPECT_NEAR(r.size, c.size, 1e-9) << c.pull.x << "," << c.pull.y;
        EXPECT_NEAR(r.stretch, c.stretch, 1e-9) << c.pull.x << "," << c.pull.y;
    }
}

}  // namespace
}  // namespace mirovan
