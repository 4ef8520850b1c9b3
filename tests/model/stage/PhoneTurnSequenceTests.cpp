/*
 * Checks the timing curves and the sequence that shows a phone turning. The sequence runs through
 * `begin`, `startMoving`, `endTurning` and, where there is a still picture, `dropStill`; `pose`
 * and `isAnimating` then answer for any given time.
 */
#include <gtest/gtest.h>

#include "model/stage/PhoneTurnSequence.h"
#include "model/stage/TimingCurve.h"

namespace mirovan {
namespace {

TEST(TimingCurveTests, FollowsItsControlPointsAndClampsOutsideTheDuration) {
    const TimingCurve linear{0, 0, 1, 1};
    const TimingCurve turn{0.42, 0, 0.18, 1};
    for (double t : {0.1, 0.25, 0.5, 0.9}) {
        EXPECT_NEAR(linear.progress(t), t, 1e-6) << t;
        // Ease in and out alike: symmetric about the middle.
        EXPECT_NEAR(TimingCurve::easeInOut().progress(t) + TimingCurve::easeInOut().progress(1 - t), 1, 1e-6) << t;
        EXPECT_LT(TimingCurve::easeOut().progress(t), 1);
        EXPECT_GT(TimingCurve::easeOut().progress(t), t);
    }
    // The turn's curve starts slowly and lands early: past 90 % at two thirds of the time.
    EXPECT_LT(turn.progress(0.2), 0.2);
    EXPECT_GT(turn.progress(2.0 / 3), 0.9);
    // Time outside 0 to 1 is held at the ends, so late frames cannot overshoot.
    EXPECT_EQ(turn.progress(-1), 0);
    EXPECT_EQ(turn.progress(2), 1);
}

TEST(PhoneTurnSequenceTests, TurnsUprightThenSwapsTheStillPictureForTheLiveOne) {
    PhoneTurnSequence sequence;
    sequence.begin({90, 0.8}, true);
    // Until the motion starts the phone keeps the old outline, the live picture hidden.
    auto pose = sequence.pose(0);
    EXPECT_EQ(pose.turn, (PhoneTurn{90, 0.8}));
    EXPECT_TRUE(pose.isTurning);
    EXPECT_EQ(pose.liveOpacity, 0);
    EXPECT_EQ(pose.stillOpacity, 1);

    sequence.startMoving(0);
    // These control points must match the curve the sequence uses. The motion takes 0.56 s, so
    // 0.28 is half of its time but not half of its way.
    const double half = TimingCurve{0.42, 0, 0.18, 1}.progress(0.5);
    pose = sequence.pose(0.28);
    EXPECT_NEAR(pose.turn.degrees, 90 * (1 - half), 1e-9);
    EXPECT_NEAR(pose.turn.scale, 0.8 + 0.2 * half, 1e-9);
    EXPECT_EQ(sequence.pose(0.56).turn, (PhoneTurn{0, 1}));

    sequence.endTurning(0.56);
    EXPECT_EQ(sequence.pose(0.56).liveOpacity, 0);
    // Both fades count from the end of the turn: the live picture is full after 0.15 s and the
    // still one gone after 0.2 s, so the still picture covers the screen until the live one is
    // there.
    EXPECT_NEAR(sequence.pose(0.66).stillOpacity, 0.5, 1e-6);
    EXPECT_EQ(sequence.pose(0.71).liveOpacity, 1);
    EXPECT_EQ(sequence.pose(0.76).stillOpacity, 0);
    EXPECT_TRUE(sequence.isAnimating(0.79));

    sequence.dropStill();
    EXPECT_FALSE(sequence.hasStill());
    EXPECT_FALSE(sequence.isAnimating(0.8));
}

// The live picture stays hidden during the turn even with no still picture to stand in, and is
// fully back by 0.16 s after it.
TEST(PhoneTurnSequenceTests, WithoutAStillPictureOnlyThePhoneTurns) {
    PhoneTurnSequence sequence;
    sequence.begin({-90, 1.2}, false);
    sequence.startMoving(0);
    EXPECT_EQ(sequence.pose(0.1).stillOpacity, 0);
    EXPECT_EQ(sequence.pose(0.1).liveOpacity, 0);
    sequence.endTurning(0.56);
    EXPECT_FALSE(sequence.isAnimating(0.72));
    EXPECT_EQ(sequence.pose(0.72).liveOpacity, 1);
}

}  // namespace
}  // namespace mirovan
