/*
 * Checks the pure arithmetic that sizes the floating camera's bubble and panel and places the
 * panel on a screen. No window is needed: sizes and rectangles go in and come out as plain values.
 */
#include <gtest/gtest.h>

#include "presenting/FloatingCameraGeometry.h"

namespace mirovan {
namespace {

TEST(FloatingCameraGeometry, TheBubbleIs200PointsTallAtTheStagesDefaultHeldTo120To380AndShapedByItsShape) {
    struct Case {
        WebcamShape shape;
        double size, stretch;
        Size bubble;
    };
    // Sizes 0.1 and 0.13 both end at the lower bound of 120 and 0.6 at the upper bound of 380. The
    // width follows from the bounded height: landscape at 0.13 is 120 * 4 / 3 = 160 wide.
    for (const Case& c : {
             Case{WebcamShape::circle, 0.26, 1, {200, 200}},
             Case{WebcamShape::circle, 0.1, 1, {120, 120}},
             Case{WebcamShape::flower, 0.6, 1, {380, 380}},
             Case{WebcamShape::pill, 0.26, 1, {200 * 16.0 / 9, 200}},
             Case{WebcamShape::landscape, 0.13, 1, {120 * 4.0 / 3, 120}},
             Case{WebcamShape::adaptive, 0.26, 1.5, {300, 200}},
             // The stretch belongs to the adaptive shape only.
             Case{WebcamShape::rounded, 0.26, 1.5, {200, 200}},
         }) {
        WebcamBubble bubble;
        bubble.shape = c.shape;
        bubble.size = c.size;
        bubble.stretch = c.stretch;
        const Size size = floating::cameraBubbleSize(bubble);
        EXPECT_NEAR(size.width, c.bubble.width, 1e-9) << c.size;
        EXPECT_NEAR(size.height, c.bubble.height, 1e-9) << c.size;
        const Size panel = floating::cameraPanelSize(bubble);
        EXPECT_NEAR(panel.width, c.bubble.width + 96, 1e-9);
        EXPECT_NEAR(panel.height, c.bubble.height + 96, 1e-9);
    }
    // The size is left at its default, which gives the 200-point height: 200 * 16 / 9 is about
    // 355.6.
    EXPECT_NEAR(floating::cameraBubbleSize(WebcamBubble{.shape = WebcamShape::pill}).width, 355.6, 0.05);
}

TEST(FloatingCameraGeometry, ThePanelStartsInTheBottomRightCornerAndRefitsAroundItsCentreOrOrigin) {
    const Point origin = floating::cameraPanelOrigin({{100, 30}, {1280, 770}}, {296, 296});
    // Works out to (1060, 480): the far edges less the panel's 296 and a gap of 24.
    EXPECT_EQ(origin, (Point{100 + 1280 - 296 - 24, 30 + 770 - 296 - 24}));
    const Rect current{{500, 400}, {296, 296}};
    // The panel grows by 156, so keeping its centre moves the left edge by half of that, from 500
    // to 422.
    EXPECT_EQ(floating::fittedCameraPanel(current, {452, 296}, true), (Rect{{422, 400}, {452, 296}}));
    EXPECT_EQ(floating::fittedCameraPanel(current, {452, 296}, false), (Rect{{500, 400}, {452, 296}}));
}

}  // namespace
}  // namespace mirovan
