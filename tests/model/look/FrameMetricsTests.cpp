/*
 * Checks the geometry that ties a phone's screen to the frame around it, both from screen size to
 * frame and back from a frame rectangle to the screen inside it. The metrics come from a drawn
 * bezel or from a skin's margins, and the same layout function takes both kinds. The layout puts
 * the top margin first, while screenRect and the corner lookup have y pointing up, so the bottom
 * comes first there. The last tests cover picking a corner and turning a point into a position
 * from 0 to 1.
 */
#include <gtest/gtest.h>

#include "model/look/DeviceSkin.h"
#include "model/look/FrameMetrics.h"
#include "model/look/PhoneCorner.h"
#include "platform/RectNear.h"

namespace mirovan {
namespace {

using testing::expectRectNear;

TEST(PhoneFrameLayout, DrawnBezelAroundScreens) {
    const FrameMetrics bezel12 = FrameMetrics::forBezel(12);
    EXPECT_DOUBLE_EQ(bezel12.insetPerShortSide, 0.03375);

    // The inset follows the short side: 400 × 0.03375 = 13.5 on both sides, so the frame is 427 ×
    // 895, and turning the screen keeps the 13.5. A square screen counts with only 0.5625 of its
    // side: 500 × 0.5625 × 0.03375 = 9.4921875.
    const struct {
        double w, h, frameW, frameH;
        Rect screen;
    } cases[] = {
        {400, 868, 427, 895, {{13.5, 13.5}, {400, 868}}},
        {868, 400, 895, 427, {{13.5, 13.5}, {868, 400}}},
        {500, 500, 518.984375, 518.984375, {{9.4921875, 9.4921875}, {500, 500}}},
    };
    for (const auto& c : cases) {
        const PhoneFrameLayout layout = phoneFrameLayout(bezel12, c.w, c.h);
        EXPECT_NEAR(layout.frameSize.width, c.frameW, 1e-9);
        EXPECT_NEAR(layout.frameSize.height, c.frameH, 1e-9);
        expectRectNear(layout.screenRect, c.screen);
    }

    const PhoneFrameLayout bare = phoneFrameLayout(FrameMetrics::forBezel(0), 400, 868);
    EXPECT_EQ(bare.frameSize, (Size{400, 868}));
    expectRectNear(bare.screenRect, {{0, 0}, {400, 868}});
}

TEST(PhoneFrameLayout, SkinMarginsScaleWithTheScreen) {
    const DeviceSkin skin{"s", "/b.png", std::nullopt, {1000, 2000}, {{100, 300}, {800, 1500}}, std::nullopt,
                          ScreenRotation::natural};
    const FrameMetrics metrics = FrameMetrics::forSkin(skin);
    // Margins are fractions of the screen, not of the whole picture: left is 100 / 800, right is
    // (1000 - 100 - 800) / 800, top is 300 / 1500.
    EXPECT_DOUBLE_EQ(metrics.left, 0.125);
    EXPECT_DOUBLE_EQ(metrics.right, 0.125);
    EXPECT_DOUBLE_EQ(metrics.top, 0.2);
    EXPECT_DOUBLE_EQ(metrics.bottom, 200.0 / 1500.0);
    EXPECT_EQ(metrics.inset, 0);
    EXPECT_EQ(metrics.insetPerShortSide, 0);

    // A screen at half the skin's size halves the whole picture, so 1000 × 2000 becomes 500 × 1000
    // and the screen's origin moves from (100, 300) to (50, 150).
    const PhoneFrameLayout layout = phoneFrameLayout(metrics, 400, 750);
    EXPECT_NEAR(layout.frameSize.width, 500, 1e-9);
    EXPECT_NEAR(layout.frameSize.height, 1000, 1e-9);
    expectRectNear(layout.screenRect, {{50, 150}, {400, 750}});

    const DeviceSkin full{"f", "/b.png", std::nullopt, {800, 1600}, {{0, 0}, {800, 1600}}, std::nullopt,
                          ScreenRotation::natural};
    EXPECT_EQ(FrameMetrics::forSkin(full), FrameMetrics{});
}

TEST(FrameMetrics, CanvasFactorsPaddingAndScreenRect) {
    const FrameMetrics bezel10 = FrameMetrics::forBezel(10);
    EXPECT_DOUBLE_EQ(bezel10.insetPerShortSide, 0.02875);

    // Both factors are multiples of the screen's width, so the height factor is (2340 + 2 × 31.05)
    // / 1080.
    EXPECT_NEAR(bezel10.canvasWidthFactor(1080.0 / 2340.0), 1.0575, 1e-12);
    EXPECT_NEAR(bezel10.canvasHeightFactor(1080.0 / 2340.0), 2.2241666666666666, 1e-12);
    // The bare frame is 1142.1 × 2402.1; the padding adds about 180 in both directions and the
    // result is in whole numbers.
    EXPECT_EQ(bezel10.paddedCanvasSize(1080, 2340), (Size{1322, 2582}));

    // In landscape the height is the short side, so the inset must be multiplied by 1080 / 2340
    // before it is a share of the width.
    EXPECT_NEAR(bezel10.canvasWidthFactor(2340.0 / 1080.0), 1 + 2 * 0.02875 * (1080.0 / 2340.0), 1e-12);
    EXPECT_NEAR(bezel10.canvasHeightFactor(2340.0 / 1080.0), 1080.0 / 2340.0 * (1 + 2 * 0.02875), 1e-12);
    EXPECT_NEAR(bezel10.canvasWidthFactor(1), 1 + 2 * 0.02875 * 0.5625, 1e-12) << "a square screen";

    // The way back from a frame: 1142.1 / 1.0575 = 1080 for the width, and half of the remaining
    // 62.1 is the origin.
    const Rect screen = bezel10.screenRect({{0, 0}, {1142.1, 2402.1}});
    expectRectNear(screen, {{31.05, 31.05}, {1080, 2340}});

    // A skin's metrics only remove the margins; the bottom margin comes first with y up.
    const FrameMetrics skin{0.1, 0.2, 0.3, 0.4, 0, 0};
    EXPECT_DOUBLE_EQ(skin.canvasWidthFactor(0.5), 1.3);
    EXPECT_DOUBLE_EQ(skin.canvasHeightFactor(0.5), 1.7 / 0.5);
    // 130 / 1.3 and 170 / 1.7 give a screen of 100 × 100, and y is 20 + 0.4 × 100 = 60.
    expectRectNear(skin.screenRect({{10, 20}, {130, 170}}), {{20, 60}, {100, 100}});
}

TEST(FrameMetrics, ScreenRectInvertsTheLayout) {
    // Bezels have insets and no margins, skins margins and no inset.
    for (const FrameMetrics& metrics : {FrameMetrics{0, 0, 0, 0, 6, 0.02}, FrameMetrics{0.05, 0.07, 0.1, 0.12, 0, 0}}) {
        for (const auto& [w, h] : {std::pair{400.0, 868.0}, {868.0, 400.0}, {500.0, 500.0}, {300.0, 900.0}}) {
            const PhoneFrameLayout layout = phoneFrameLayout(metrics, w, h);
            // The bezel is worked out from the width alone and then used for y as well, so the
            // check also fails if the inset differs between the axes.
            const double half = (layout.frameSize.width - w * (1 + metrics.left + metrics.right)) / 2;
            expectRectNear(layout.screenRect, {{half + metrics.left * w, half + metrics.top * h}, {w, h}});
        }
    }
}

TEST(PhoneCorner, FirstCornerInOrderWithinTheRadius) {
    const Rect rect{{0, 0}, {10, 10}};
    // All corners are about 7.07 away, so a radius of 8 finds one and the radius of 7 further down
    // finds none.
    const auto near = nearestPhoneCorner({5, 5}, rect, 8);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->corner, PhoneCorner::topLeft) << "earlier corner, although all four are as close";
    EXPECT_NEAR(near->distance, std::hypot(5, 5), 1e-12);

    // (9, 1) is about 1.41 from (10, 0), which is the bottom right corner because y points up.
    const auto bottomRight = nearestPhoneCorner({9, 1}, rect, 2);
    ASSERT_TRUE(bottomRight);
    EXPECT_EQ(bottomRight->corner, PhoneCorner::bottomRight);
    EXPECT_EQ(nearestPhoneCorner({5, 5}, rect, 7), std::nullopt);
}

TEST(PhoneCorner, UnitPositionClampsAndCentresEmptyRects) {
    const Rect rect{{10, 20}, {100, 50}};
    EXPECT_EQ(unitPosition({60, 45}, rect), (Point{0.5, 0.5}));
    EXPECT_EQ(unitPosition({0, 0}, rect), (Point{0, 0}));
    EXPECT_EQ(unitPosition({500, 500}, rect), (Point{1, 1}));
    // Without a width there is nothing to divide by, and both axes then give the middle, although
    // y alone would be 4 / 10.
    EXPECT_EQ(unitPosition({3, 4}, Rect{{0, 0}, {0, 10}}), (Point{0.5, 0.5}));
}

}  // namespace
}  // namespace mirovan
