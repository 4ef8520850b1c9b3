/*
 * Feeds a blur animator hand-picked times, so each eased radius is checked without a clock.
 */
#include <gtest/gtest.h>

#include "stage/canvas/BlurAnimator.h"

using namespace mirovan;

TEST(BlurAnimator, FirstRadiusIsAppliedAtOnceAndChangesEaseOut) {
    BlurAnimator blur;
    EXPECT_EQ(blur.setRadius(12, 1.4, 0), 12.0);  // first request: never eased
    BlurAnimator easing;
    EXPECT_EQ(easing.setRadius(0, 1.4, 0), 0.0);
    EXPECT_EQ(easing.setRadius(20, 1.4, 10), std::nullopt);
    EXPECT_TRUE(easing.isEasing());
    // Halfway through the 1.4 duration (0.7 after 10) the ease-out has covered 1 - 0.5³ = 0.875 of
    // the way, 0.875 × 20 = 17.5.
    EXPECT_NEAR(easing.step(10.7), 17.5, 1e-9);
    EXPECT_EQ(easing.setRadius(20, 1.4, 10.8), std::nullopt);  // same target: nothing changes
    EXPECT_TRUE(easing.isEasing());
    EXPECT_DOUBLE_EQ(easing.step(11.4), 20);
    EXPECT_FALSE(easing.isEasing());
    EXPECT_EQ(easing.setRadius(5, 0, 12), 5.0);  // no duration: at once
}
