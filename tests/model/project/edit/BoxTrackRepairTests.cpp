/*
 * Checks the repair of a tracked box whose size suddenly jumps. The repair walks forward and
 * backward from an anchor frame and compares each box with what the motion so far predicts. A
 * brief growth or collapse is replaced, while a growth that lasts is accepted as the new size. The
 * tests start from a steady track and spoil chosen frames, so the right answer is known from the
 * frame number.
 */
#include <gtest/gtest.h>

#include "model/project/edit/BoxTrackRepair.h"

namespace mirovan {
namespace {

// Eleven frames 0.1 s apart of a 0.1 × 0.1 box moving right by 0.01 a frame.
struct Track {
    std::vector<Rect> boxes;
    std::vector<double> times;

    Track() {
        for (int i = 0; i <= 10; ++i) {
            boxes.push_back({{0.3 + 0.01 * i, 0.3}, {0.1, 0.1}});
            times.push_back(0.1 * i);
        }
    }
    // Only the width changes and the left edge stays, so the right edge and the centre no longer
    // follow the steady motion.
    void widen(int frame, double width = 0.2) { boxes[static_cast<std::size_t>(frame)].size.width = width; }
};

void expectBox(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(BoxTrackRepairTest, PlausibleTracksAndBadAnchorsAreLeftAlone) {
    Track track;
    EXPECT_EQ(repairBoxTrack(track.boxes, track.times, 0), track.boxes);
    EXPECT_EQ(repairBoxTrack(track.boxes, track.times, 5), track.boxes);
    // One frame now needs repair, so an unchanged result below shows that the bad anchor or the
    // short list of times was turned down, and not that there was nothing to do.
    track.widen(5);
    EXPECT_EQ(repairBoxTrack(track.boxes, track.times, -1), track.boxes);
    EXPECT_EQ(repairBoxTrack(track.boxes, track.times, 11), track.boxes);
    EXPECT_EQ(repairBoxTrack(track.boxes, {0, 0.1}, 0), track.boxes);  // too few times
}

TEST(BoxTrackRepairTest, BriefGrowthIsReplacedAtThePredictedPlace) {
    Track track;
    track.widen(5);
    auto repaired = repairBoxTrack(track.boxes, track.times, 0);
    // The steady motion puts frame 5 at 0.3 + 5 × 0.01 = 0.35, with the width from before the
    // jump.
    expectBox(repaired[5], {{0.35, 0.3}, {0.1, 0.1}});
    for (int i = 0; i <= 10; ++i) {
        if (i != 5) {
            EXPECT_EQ(repaired[static_cast<std::size_t>(i)], track.boxes[static_cast<std::size_t>(i)]) << i;
        }
    }
}

TEST(BoxTrackRepairTest, LastingGrowthIsKeptAndBecomesTheReference) {
    Track track;
    for (int i = 5; i <= 10; ++i)
        track.widen(i);
    // Frames 5 to 10 stay wide for 0.5 s, which is long enough to count as a real change of size.
    EXPECT_EQ(repairBoxTrack(track.boxes, track.times, 0), track.boxes);

    // Grown only 0.2 s before the walk ends: too short to prove, so corrected.
    Track late;
    for (int i = 8; i <= 10; ++i)
        late.widen(i);
    auto repaired = repairBoxTrack(late.boxes, late.times, 0);
    for (int i = 8; i <= 10; ++i)
        EXPECT_NEAR(repaired[static_cast<std::size_t>(i)].width(), 0.1, 1e-12) << i;
}

TEST(BoxTrackRepairTest, ASliverIsReplacedByThePreviousWidth) {
    Track track;
    // Collapsed to 0.04 × 0.02 with its right edge where the whole box's would be.
    track.boxes[5] = {{0.41, 0.35}, {0.04, 0.02}};
    // The right edge, 0.41 + 0.04 = 0.45, is where the whole box's would be (0.35 + 0.1). It is
    // held, and the width of 0.1 is restored to its left, giving 0.35. The height of 0.02 is
    // expected to stay.
    auto repaired = repairBoxTrack(track.boxes, track.times, 0);
    expectBox(repaired[5], {{0.35, 0.35}, {0.1, 0.02}});

    // Neither edge agrees with the motion: the previous place is kept.
    track.boxes[5] = {{0.6, 0.35}, {0.04, 0.02}};
    repaired = repairBoxTrack(track.boxes, track.times, 0);
    // The edges 0.6 and 0.64 are far from the predicted 0.35 and 0.45, so x comes from frame 4,
    // 0.34, while y stays the sliver's own.
    expectBox(repaired[5], {{0.34, 0.35}, {0.1, 0.02}});
}

TEST(BoxTrackRepairTest, BackwardWalkStartsAgainFromTheAnchor) {
    Track track;
    track.widen(2);
    track.widen(8);
    auto repaired = repairBoxTrack(track.boxes, track.times, 5);
    // Frame 2 is reached going backward from frame 5 and frame 8 going forward. Both must land on
    // the steady track, so neither walk may carry its state into the other.
    expectBox(repaired[2], {{0.32, 0.3}, {0.1, 0.1}});
    expectBox(repaired[8], {{0.38, 0.3}, {0.1, 0.1}});
    EXPECT_EQ(repaired[5], track.boxes[5]);
}

TEST(BoxTrackRepairTest, GrowthMargin) {
    // The margin is the larger of 0.03 and 15 % of the old size. For 0.1 the floor decides, giving
    // 0.13; for 0.5 the share does, giving 0.575, which lies between 0.57 and 0.58.
    EXPECT_TRUE(grewBeyond(BoxAxis::width, {0.14, 0}, {0.1, 0}));
    EXPECT_FALSE(grewBeyond(BoxAxis::width, {0.125, 0}, {0.1, 0}));   // within the 0.03 floor
    EXPECT_FALSE(grewBeyond(BoxAxis::height, {0, 0.57}, {0, 0.5}));   // within 15 %
    EXPECT_TRUE(grewBeyond(BoxAxis::height, {0, 0.58}, {0, 0.5}));
}

}  // namespace
}  // namespace mirovan
