/*
 * Checks the webcam bubble's pointer maths: where its resize dot sits, where a throw lands and how
 * fast the pointer moves.
 */
#include "editor/preview/BubbleGestures.h"

#include <gtest/gtest.h>

#include <chrono>

namespace mirovan {
namespace {

TEST(BubbleGesturesTests, TheDotFacesTheMiddleAndAFlickLandsInACorner) {
    EXPECT_EQ(BubbleGestures::resizeDotAlignment({0.2, 0.2}), Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(BubbleGestures::resizeDotAlignment({0.8, 0.9}), Qt::AlignLeft | Qt::AlignTop);
    // A coordinate of exactly 0.5 counts as the far side, so the dot goes left and up.
    EXPECT_EQ(BubbleGestures::resizeDotAlignment({0.5, 0.5}), Qt::AlignLeft | Qt::AlignTop);

    WebcamBubble bubble;
    bubble.center = {0.5, 0.5};
    bubble.size = 0.2;
    const Size canvas{1600, 900};
    // y grows downwards, so -3000 throws the bubble up.
    const Point landed = BubbleGestures::thrownBubbleCenter(bubble, {3000, -3000}, canvas);
    EXPECT_GT(landed.x, 0.8);
    EXPECT_LT(landed.y, 0.2);
    // A still release 0.03 from the middle snaps onto it.
    bubble.center = {0.53, 0.5};
    EXPECT_EQ(BubbleGestures::thrownBubbleCenter(bubble, {0, 0}, canvas).x, 0.5);

    PointerVelocity velocity;
    const auto start = PointerVelocity::Clock::now();
    velocity.add({0, 0}, start);
    // The times are passed in, so nothing sleeps: 50 units in 0.05 s make 1000 per second.
    velocity.add({50, 0}, start + std::chrono::milliseconds(50));
    EXPECT_NEAR(velocity.velocity().x, 1000, 1e-6);
}

}  // namespace
}  // namespace mirovan
