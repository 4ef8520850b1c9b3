/*
 * Checks the timing functions behind the animations as plain numbers, without drawing. Repeating
 * motion is tested at negative times as well as positive ones, and keyframe curves at, between and
 * beyond their keys. The present art's own tracks are then run through the same keyframe function.
 */
#include <gtest/gtest.h>

#include <array>

#include "welcome/art/WelcomeMotion.h"
#include "welcome/art/WelcomePresentArt.h"

namespace mirovan {
namespace {

TEST(WelcomeMotionTest, PulsesRiseAndFallOverTheirPeriodAtAnyTime) {
    const std::array<std::pair<double, double>, 5> cases{{{0, 0}, {1, 0.5}, {2, 1}, {3, 0.5}, {4, 0}}};
    for (const auto& [time, expected] : cases) {
        EXPECT_NEAR(smoothPulse(time, 4), expected, 1e-12) << time;
        EXPECT_NEAR(smoothPulse(time - 40, 4), expected, 1e-12) << "before the reference date, " << time;
    }
    EXPECT_NEAR(smoothPulse(-1.3, 4), smoothPulse(2.7, 4), 1e-12);
    // A plain remainder would keep the sign of a negative time and give about -0.14; the phase has
    // to wrap into the range from 0 up to but not including 1.
    EXPECT_GE(loopPhase(-0.5, 3.6), 0);
    EXPECT_LT(loopPhase(-0.5, 3.6), 1);
}

TEST(WelcomeMotionTest, KeyframesEaseBetweenKeysJumpAtDoubledKeysAndHoldAtTheEnds) {
    // Two keys at time 1 make a jump: exactly at 1 the earlier value, 10, still holds.
    const std::array<Keyframe, 4> track{{{0, 0}, {1, 10}, {1, 20}, {2, 30}}};
    const struct {
        double time;
        double value;
    } cases[] = {{-5, 0}, {0, 0}, {0.5, 5}, {1, 10}, {1.5, 25}, {2, 30}, {7, 30}};
    for (const auto& [time, value] : cases)
        EXPECT_NEAR(keyframeValue(track, time), value, 1e-12) << time;
    EXPECT_NEAR(keyframeValue(track, 1.000001), 20, 1e-3)
        << "just after a doubled key the curve starts from the later one";
    // An empty track yields 0, and a single key gives its value even before its own time.
    EXPECT_EQ(keyframeValue({}, 3), 0);
    EXPECT_EQ(keyframeValue(std::array<Keyframe, 1>{{{5, 7}}}, 0), 7);
    // The present art's loop, at the moments its description names.
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kZoomTrack, 0.5), 1, 1e-12);
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kPressTrack, 0.5), 1.5, 1e-12);
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kPressTrack, 0.77), 0.75, 1e-12);
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kZoomTrack, 0.77), 0.7085, 1e-3);
}

}  // namespace
}  // namespace mirovan
