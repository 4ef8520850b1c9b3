/*
 * Checks the pure geometry that chooses a screen and frame for the presentation window from the
 * visible areas, the index of the screen to avoid and the stage's size. No window is opened; the
 * inputs are plain rectangles.
 */
#include "presenting/PresentationPlacement.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(PresentationPlacement, GoesFullScreenOnAnotherScreenElseOpensAWindowOnTheStagesScreen) {
    const Rect left{{0, 0}, {1600, 1050}};
    const Rect right{{1600, 0}, {2560, 1410}};
    const Size wide{1600, 900};

    const auto two = placePresentationWindow({left, right}, 0, wide);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->screen, 1);
    EXPECT_TRUE(two->fullScreen);

    const auto one = placePresentationWindow({left}, 0, wide);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->screen, 0);
    EXPECT_FALSE(one->fullScreen);
    // 70 % of the visible width, at most 1280, centred, with the stage's aspect.
    EXPECT_EQ(one->frame, (Rect{{800 - 560, 525 - 315}, {1120, 630}}));

    // With no screen to avoid, the first one is taken full screen.
    const auto noneAvoided = placePresentationWindow({left, right}, std::nullopt, wide);
    EXPECT_EQ(noneAvoided->screen, 0);
    EXPECT_TRUE(noneAvoided->fullScreen);
    EXPECT_FALSE(placePresentationWindow({}, 0, wide));
}

TEST(PresentationPlacement, CapsTheWidthAndKeepsATallStageInsideTheVisibleFrame) {
    const Rect large{{0, 0}, {2560, 1410}};
    // 70 % of 2560 is 1792, which the cap cuts to 1280; the 16:9 stage then gives a height of 720.
    const auto capped = placePresentationWindow({large}, 0, Size{1600, 900});
    EXPECT_EQ(capped->frame.size, (Size{1280, 720}));

    const Rect laptop{{0, 30}, {1440, 870}};
    // 70 % of 1440 is 1008, which would need a height of 1792. The height has to fit 870, so the
    // width shrinks with it to keep the aspect.
    const auto tall = placePresentationWindow({laptop}, 0, Size{900, 1600});
    EXPECT_LE(tall->frame.size.height, laptop.size.height);
    EXPECT_GE(tall->frame.minY(), laptop.minY());
    EXPECT_LE(tall->frame.maxY(), laptop.maxY());
    EXPECT_NEAR(tall->frame.size.height / tall->frame.size.width, 1600.0 / 900, 1e-9);
}

TEST(PresentationPlacement, AStageWithoutAUsableSizeIsSixteenByNine) {
    for (const std::optional<Size> size : {std::optional<Size>(), std::optional(Size{0, 0}), std::optional(Size{-4, 3})})
        EXPECT_EQ(stageAspect(size), 0.5625);
}

}  // namespace
}  // namespace mirovan
