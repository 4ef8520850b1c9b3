/*
 * Checks the motion of the dot drawn for the pointer. `follow` passes in a new target state with
 * its time, and `pose` gives centre, squish, opacity, stretch and angle at a later time. Each
 * `follow` is compared with the state before it, so calls go in order of time.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "model/stage/PointerDotMotion.h"

namespace mirovan {
namespace {

TEST(PointerDotMotion, GlidesToANewPlaceUnlessItJumpedOrSmoothingIsOff) {
    const struct {
        bool jumps, smooths, glides;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        PointerDotMotion motion;
        // The first call only places the dot; the second one shows whether it glides. A jump, or
        // smoothing turned off, puts it at 200 at the very moment of the call.
        motion.follow({.point = {100, 100}}, 0);
        motion.follow({.point = {200, 100}, .jumps = c.jumps, .smoothsMotion = c.smooths}, 1);
        const double start = motion.pose(1).center.x;
        const double midway = motion.pose(1.1).center.x;
        EXPECT_EQ(start, c.glides ? 100 : 200) << c.jumps << c.smooths;
        if (c.glides) {
            EXPECT_GT(midway, 100);
            EXPECT_LT(midway, 200);
        }
        EXPECT_NEAR(motion.pose(3).center.x, 200, 0.5);
        EXPECT_FALSE(motion.isAnimating(3));
    }
}

TEST(PointerDotMotion, APressDipsToFourFifthsAndSpringsBack) {
    PointerDotMotion motion;
    motion.follow({.point = {50, 50}}, 0);
    // Only the change from released to pressed starts a dip, which is deepest 0.1 s later.
    motion.follow({.point = {50, 50}, .isPressed = true}, 1);
    EXPECT_EQ(motion.pose(1).squish, 1);
    EXPECT_NEAR(motion.pose(1.1).squish, 0.8, 1e-9);
    EXPECT_NEAR(motion.pose(3).squish, 1, 0.01);
    // Holding and releasing starts no other dip.
    motion.follow({.point = {50, 50}, .isPressed = true}, 3.1);
    motion.follow({.point = {50, 50}}, 3.2);
    EXPECT_NEAR(motion.pose(3.25).squish, 1, 0.01);
}

TEST(PointerDotMotion, FadesOutWhenRestingAndBackQuicklyWhenWoken) {
    PointerDotMotion motion;
    motion.follow({.point = {10, 10}}, 0);
    motion.follow({.point = {10, 10}, .isResting = true}, 1);
    const double halfway = motion.pose(1.175).opacity;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    // Fading out takes 0.35 s, fading back in at most 0.12 s.
    EXPECT_EQ(motion.pose(1.35).opacity, 0);
    motion.follow({.point = {10, 10}}, 2);
    EXPECT_EQ(motion.pose(2.12).opacity, 1);
}

TEST(PointerDotMotion, StretchesAlongTheMotion) {
    PointerDotMotion motion;
    motion.follow({.point = {0, 0}}, 0);
    motion.follow({.point = {0, 10}, .velocity = {0, 1000}}, 1);
    // The angle follows the velocity at once, here straight along y, while the stretch needs time
    // to reach 0.3.
    EXPECT_NEAR(motion.pose(1).angle, std::numbers::pi / 2, 1e-9);
    EXPECT_LT(motion.pose(1.05).stretch, 0.3);
    EXPECT_NEAR(motion.pose(3).stretch, 0.3, 1e-3);
}

}  // namespace
}  // namespace mirovan
