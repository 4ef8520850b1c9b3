#include "presenting/FloatingPhoneGeometry.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

using namespace floating;

// No frame at all: the canvas is the screen, so the sizes are easy to follow by hand.
const FrameMetrics kBare{};

TEST(FloatingPhoneGeometry, TheLengthStartsFromTheVisibleFrameAndStaysBetween320AndWhatFits) {
    EXPECT_DOUBLE_EQ(defaultLength(875), 722);
    EXPECT_DOUBLE_EQ(defaultLength(2000), 820);
    // A phone half as wide as tall in 1416 × 876 points fits up to a long side of 876.
    struct Case {
        double requested;
        Size available;
        double length;
    };
    for (const Case& c : {Case{200, {1416, 876}, 320}, Case{722, {1416, 876}, 722}, Case{5000, {1416, 876}, 876},
                          Case{5000, {300, 300}, 320}})
        EXPECT_DOUBLE_EQ(clampedLength(c.requested, c.available, kBare, 0.5), c.length) << c.requested;
}

TEST(FloatingPhoneGeometry, ALandscapePhoneTakesTheLongSideAsItsWidth) {
    EXPECT_EQ(screenSize(600, 2), (Size{600, 300}));
    EXPECT_EQ(windowSize(kBare, 600, 2), (Size{780, 480}));
    EXPECT_EQ(windowSize(kBare, 650, 300.0 / 650), (Size{480, 830}));
}

TEST(FloatingPhoneGeometry, TheWindowIsCentredOnWholePointsRoundedAwayFromZero) {
    EXPECT_EQ(centred({720, 450}, {401, 300}), (Rect{{520, 300}, {401, 300}}));
}

TEST(FloatingPhoneGeometry, TheAspectComesFromTheSkinOrElseTheVideo) {
    ResolvedFrame generic;
    EXPECT_DOUBLE_EQ(phoneAspect({1080, 2400}, generic), 0.45);
    EXPECT_DOUBLE_EQ(phoneAspect({0, 0}, generic), 6.0 / 13.0);
    ResolvedFrame::Skin skin;
    skin.skin.screenRect = {{40, 60}, {100, 200}};
    EXPECT_DOUBLE_EQ(phoneAspect({1080, 2400}, ResolvedFrame{skin}), 0.5);
}

TEST(FloatingPhoneGeometry, ACornerIsHitWithinItsRadiusAndTheFirstCornerWins) {
    EXPECT_NEAR(cornerRadius({300, 650}), 30.1, 0.01);
    // A 300 × 650 screen: the window is 480 × 830 with the canvas from (90, 90).
    const Size window{480, 830};
    const double diagonal = 1 / std::sqrt(2.0);
    EXPECT_EQ(resizeCorner({90 + 25 * diagonal, 90 + 25 * diagonal}, window, kBare), PhoneCorner::topLeft);
    EXPECT_EQ(resizeCorner({90 + 35 * diagonal, 90 + 35 * diagonal}, window, kBare), std::nullopt);
    EXPECT_EQ(resizeCorner({385, 735}, window, kBare), PhoneCorner::bottomRight);
    EXPECT_EQ(resizeCorner({390, 95}, window, kBare), PhoneCorner::topRight);
    // A 20-point phone: the point is within reach of both top corners.
    EXPECT_EQ(resizeCorner({100, 92}, {200, 200}, kBare), PhoneCorner::topLeft);
    EXPECT_EQ(screenRectInWindow(window, kBare), (Rect{{90, 90}, {300, 650}}));
}

TEST(FloatingPhoneGeometry, ACornerDragScalesByTheMeanOfBothAxesAndKeepsTheOppositeCorner) {
    const double aspect = 300.0 / 650;
    // Right and down from the bottom-right corner grows; from the top-left it shrinks.
    EXPECT_NEAR(draggedLength(PhoneCorner::bottomRight, 650, aspect, 100, 100), 650 * (400.0 / 300 + 750.0 / 650) / 2,
                1e-9);
    EXPECT_NEAR(draggedLength(PhoneCorner::topLeft, 650, aspect, 100, 100), 650 * (200.0 / 300 + 550.0 / 650) / 2,
                1e-9);
    EXPECT_DOUBLE_EQ(draggedLength(PhoneCorner::bottomRight, 650, aspect, -5000, -5000), 0.05 * 650);

    const Rect start{{100, 100}, {480, 830}};
    EXPECT_EQ(keepingOppositeCorner(start, PhoneCorner::bottomRight, {500, 860}).origin, (Point{100, 100}));
    EXPECT_EQ(keepingOppositeCorner(start, PhoneCorner::topLeft, {500, 860}).origin, (Point{80, 70}));
    EXPECT_EQ(keepingOppositeCorner(start, PhoneCorner::topRight, {500, 860}).origin, (Point{100, 70}));
    EXPECT_EQ(keepingOppositeCorner(start, PhoneCorner::bottomLeft, {500, 860}).origin, (Point{80, 100}));
}

TEST(FloatingPhoneGeometry, TheControlPanelSitsLeftOfThePhoneUnlessThatLeavesTheScreen) {
    const Rect visible{{0, 0}, {1440, 900}};
    // Canvas bottoms align: the canvas ends 90 points above the window's bottom.
    EXPECT_EQ(controlPanelOrigin({{600, 100}, {480, 830}}, {200, 40}, visible), (Point{450, 800}));
    EXPECT_EQ(controlPanelOrigin({{0, 100}, {480, 830}}, {200, 40}, visible), (Point{430, 800}));
}

}  // namespace
}  // namespace mirovan
