/*
 * Checks the pointer and picture arithmetic with plain numbers: drag speed, the mirrored second
 * finger of a pinch, frame counting, fitting a picture into a box and mapping a relative position
 * to video pixels. Times are passed in as seconds, so no clock is involved.
 */
#include <gtest/gtest.h>

#include "model/phone/PointerGeometry.h"

using namespace mirovan;

TEST(MotionTrail, KeepsATenthOfASecondAndNeedsSpanAndSpeed) {
    MotionTrail trail;
    trail.append({0, 0}, 0);
    trail.append({0, 50}, 0.05);
    // At 0.12 the sample from 0 is more than 0.1 seconds old and is dropped. The speed then comes
    // from 0.05 to 0.12: 100 over 0.07 seconds.
    trail.append({0, 150}, 0.12);
    ASSERT_EQ(trail.samples.size(), 2u);
    EXPECT_DOUBLE_EQ(trail.samples.front().time, 0.05);
    EXPECT_NEAR(trail.velocity().y, 100 / 0.07, 1e-6);

    MotionTrail shortTrail;
    shortTrail.append({0, 0}, 1);
    shortTrail.append({900, 0}, 1.02);
    // 900 in 0.02 seconds is fast, but the span is too short to trust, so the speed is zero.
    EXPECT_EQ(shortTrail.velocity(), Point{});

    MotionTrail fast, slow;
    fast.append({0, 0}, 1);
    fast.append({100, 0}, 1.04);
    EXPECT_NEAR(fast.velocity().x, 2500, 1e-6);
    slow.append({0, 0}, 1);
    slow.append({7, 0}, 1.04);
    // 7 in 0.04 seconds is 175 per second, too slow to count, while the 2500 above passes.
    EXPECT_EQ(slow.velocity(), Point{});
}

TEST(PinchFingers, MirrorsThroughTheSafeCentre) {
    // The rectangle is origin and size, so its centre is 54 + 972 / 2 = 540 and 54 + 2292 / 2 =
    // 1200. Mirroring 100 gives 2 * 540 - 100 = 980.
    const PinchFingers pinch{{{54, 54}, {972, 2292}}};
    EXPECT_EQ(pinch.mirroredPoint({100, 300}), (Point{980, 2100}));
    EXPECT_EQ(pinch.mirroredPoint({0, 0}), (Point{1026, 2346}));
    EXPECT_EQ(pinch.mirroredPoint({540, 1200}), (Point{540, 1200}));
}

TEST(FrameRateMeter, CountsOnlyTheLastSecond) {
    FrameRateMeter meter;
    meter.tick(10.0);
    meter.tick(10.5);
    meter.tick(11.0);
    // The tick at 10.0 is exactly one second old and no longer counts.
    EXPECT_EQ(meter.framesPerSecond(11.0), 2);
    EXPECT_EQ(meter.framesPerSecond(12.1), 0);
}

TEST(AspectRect, FitsFillsAndRejectsEmptySizes) {
    const Rect box{{0, 0}, {400, 400}};
    // Fitting uses the smaller scale, 400 / 2400, which gives a width of 180 and a left margin of
    // (400 - 180) / 2 = 110. Filling uses 400 / 1080, so the height overflows evenly above and
    // below.
    EXPECT_EQ(aspectRect(false, {1080, 2400}, box), (Rect{{110, 0}, {180, 400}}));
    const Rect filled = aspectRect(true, {1080, 2400}, box);
    EXPECT_DOUBLE_EQ(filled.width(), 400);
    EXPECT_NEAR(filled.height(), 888.889, 1e-3);
    EXPECT_NEAR(filled.minY(), -244.444, 1e-3);
    EXPECT_EQ(aspectRect(false, {0, 100}, box), Rect{});
}

TEST(VideoPixelPoint, ClampsOnlyWhenAsked) {
    EXPECT_EQ(videoPixelPoint(false, {1.2, 0.5}, {1080, 2400}), std::nullopt);
    EXPECT_EQ(videoPixelPoint(true, {1.2, 0.5}, {1080, 2400}), (Point{1080, 1200}));
    // Both edges, 0 and 1, are inside. An empty video size has no pixels to clamp to, so it is
    // refused in either mode.
    EXPECT_EQ(videoPixelPoint(false, {1, 0}, {1080, 2400}), (Point{1080, 0}));
    EXPECT_EQ(videoPixelPoint(true, {0.5, 0.5}, {0, 2400}), std::nullopt);
}
