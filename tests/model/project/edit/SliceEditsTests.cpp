/*
 * Checks the operations on a list of slices and then the ScrubFollower, which decides how sound
 * follows a dragged playhead. The slice operations take a list and return a new one, leaving lists
 * they cannot change sensibly as they are. `cuts` finds the removed stretches and `restoringCut`
 * takes one of its marks to bring a stretch back. The follower keeps state between `update` calls,
 * so the order and the clock values of the calls in a test matter.
 */
#include <gtest/gtest.h>

#include "model/project/audio/ScrubFollower.h"
#include "model/project/edit/SliceEdits.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using namespace SliceEdits;

using testing::slice;

// Reduces slices to their start and end, for checks where ids, speeds and flags should play no
// part.
std::vector<std::pair<double, double>> times(const std::vector<ClipSlice>& slices) {
    std::vector<std::pair<double, double>> result;
    for (const auto& s : slices)
        result.emplace_back(s.start, s.end);
    return result;
}

TEST(SliceEditsTest, Split) {
    ClipSlice whole = slice(0, 10, 2);
    whole.hidesPointer = true;
    whole.isPauseSpeedup = true;
    // The split time is recording time: at speed 2 the slice ends at edited time 5, yet it is cut
    // in the middle.
    auto pieces = split({whole}, 5);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].id, whole.id);
    EXPECT_EQ(times(pieces), (std::vector<std::pair<double, double>>{{0, 5}, {5, 10}}));
    EXPECT_NE(pieces[1].id, whole.id);
    EXPECT_EQ(pieces[1].speed, 2);
    EXPECT_TRUE(pieces[0].hidesPointer);
    // The new right-hand piece takes over the speed and the pause mark but shows the pointer
    // again.
    EXPECT_FALSE(pieces[1].hidesPointer);
    EXPECT_TRUE(pieces[0].isPauseSpeedup && pieces[1].isPauseSpeedup);

    // Splits too close to an edge change nothing: 0.04 and 0.05 from the start, 0.03 from the end.
    // 12 lies outside the slice.
    for (double t : {0.04, 9.97, 0.05, 12.0})
        EXPECT_EQ(split({whole}, t), std::vector<ClipSlice>{whole}) << t;

    auto second = split({slice(0, 4), slice(4, 10)}, 7);
    EXPECT_EQ(times(second), (std::vector<std::pair<double, double>>{{0, 4}, {4, 7}, {7, 10}}));
}

TEST(SliceEditsTest, RemoveSpeedAndPointer) {
    ClipSlice only = slice(0, 10);
    // The last remaining slice cannot be removed.
    EXPECT_EQ(removingSlice({only}, only.id).size(), 1u);
    ClipSlice other = slice(10, 12);
    EXPECT_EQ(removingSlice({only, other}, only.id), std::vector<ClipSlice>{other});

    ClipSlice paused = slice(0, 4, 4);
    paused.isPauseSpeedup = true;
    auto set = settingSpeed({paused}, paused.id, 2);
    EXPECT_EQ(set[0].speed, 2);
    // Setting a speed by hand ends the slice's standing as an automatic pause speed-up.
    EXPECT_FALSE(set[0].isPauseSpeedup);
    EXPECT_TRUE(settingHidesPointer({paused}, paused.id, true)[0].hidesPointer);
}

TEST(SliceEditsTest, WidenedToCover) {
    // The requested range -1 to 20 is first limited to the recording, 0 to 12.
    EXPECT_EQ(times(widenedToCover({slice(3, 8)}, -1, 20, 12)), (std::vector<std::pair<double, double>>{{0, 12}}));
    // The outer edges 1 and 8 already cover 2 to 5, so nothing is widened and the gap stays; the
    // result comes back sorted by time.
    EXPECT_EQ(times(widenedToCover({slice(6, 8), slice(1, 3)}, 2, 5, 12)),
              (std::vector<std::pair<double, double>>{{1, 3}, {6, 8}}));
    EXPECT_TRUE(widenedToCover({}, 0, 5, 12).empty());
}

TEST(SliceEditsTest, CutsAndRestoring) {
    // The stretches before, between and after these slices are 0.03 to 0.04 s long, too short to
    // earn a mark.
    EXPECT_TRUE(cuts({slice(0.03, 4), slice(4.04, 9)}, 9.04).empty());
    EXPECT_TRUE(cuts({}, 10).empty());

    std::vector<ClipSlice> list{slice(1, 4), slice(6, 9)};
    auto marks = cuts(list, 12);
    // A mark holds its kind, the removed recording range and the edited time where it sits. The
    // first slice lasts 3 s, so the middle mark is at 3 and the trailing one at 3 + 3 = 6.
    EXPECT_EQ(marks, (std::vector<SliceCut>{{SliceCut::Leading{}, 0, 1, 0},
                                            {SliceCut::Between{0}, 4, 6, 3},
                                            {SliceCut::Trailing{}, 9, 12, 6}}));

    auto restored = restoringCut(list, marks[1]);
    // Restoring a middle cut extends the earlier slice to the start of the later one; the two are
    // not merged.
    EXPECT_EQ(times(restored), (std::vector<std::pair<double, double>>{{1, 6}, {6, 9}}));
    EXPECT_EQ(restoringCut(restored, marks[1]), restored);  // the mark no longer fits
    EXPECT_EQ(times(restoringCut(list, marks[0]))[0], (std::pair<double, double>{0, 4}));
    EXPECT_EQ(times(restoringCut(list, marks[2]))[1], (std::pair<double, double>{6, 12}));

    // A sped-up slice places the later marks at its edited end.
    EXPECT_EQ(cuts({slice(0, 4, 2), slice(6, 9)}, 9)[0].output, 2);
    // Overlapping slices make no mark.
    EXPECT_TRUE(cuts({slice(0, 5), slice(4, 9)}, 9).empty());
}

using Action = ScrubFollower::Instruction::Action;

TEST(ScrubFollowerTest, SteadyDragKeepsPlayingAtNormalRate) {
    ScrubFollower follower;
    EXPECT_EQ(follower.update(std::nullopt, 0, 0), (ScrubFollower::Instruction{Action::restart, 0, 1}));
    // The target moved 0.1 in 0.1 s, a speed of 1, so the smoothed rate stays at 1 and the sound
    // can run on.
    EXPECT_EQ(follower.update(0.05, 0.1, 0.1), (ScrubFollower::Instruction{Action::keepPlaying, 0.1, 1}));
    EXPECT_EQ(follower.update(0.15, 0.2, 0.2), (ScrubFollower::Instruction{Action::keepPlaying, 0.2, 1}));
    // Nothing playing any more: restart.
    EXPECT_EQ(follower.update(std::nullopt, 0.3, 0.3).action, Action::restart);
    // A clock that does not advance starts over.
    EXPECT_EQ(follower.update(0.3, 0.3, 0.4), (ScrubFollower::Instruction{Action::restart, 0.4, 1}));
}

TEST(ScrubFollowerTest, ReversalRestartsBackwardsAndStillnessFallsSilent) {
    ScrubFollower follower;
    follower.update(std::nullopt, 0, 5);
    // A fast drag back: the smoothed speed turns negative on the first update.
    auto back = follower.update(5, 0.1, 4);  // instant −10: velocity 1 + 0.2 × (−11) = −1.2
    EXPECT_EQ(back.action, Action::restart);
    EXPECT_DOUBLE_EQ(back.rate, -1.2);
    EXPECT_EQ(follower.lastDirection, -1);

    int updates = 0;
    ScrubFollower::Instruction held;
    double wall = 0.1;
    do {
        wall += 0.1;
        // The target stays at 4, so each update multiplies the speed by 0.8. The playing position
        // is 4 as well, so there is no drift to call for a restart.
        held = follower.update(4, wall, 4);
        // Counting up to a limit of 100 keeps the loop finite should silence never be reached.
        ++updates;
    } while (held.action != Action::silence && updates < 100);
    EXPECT_EQ(held.action, Action::silence);
    // 1.2 × 0.8^n ≤ 0.08 first holds at n = 13.
    EXPECT_EQ(updates, 13);
}

TEST(ScrubFollowerTest, DriftRestartsOnlyAfterTheSpacing) {
    ScrubFollower follower;
    follower.update(std::nullopt, 0, 0);
    // Far from the playing snippet but only 0.1 s after the restart: keep playing.
    EXPECT_EQ(follower.update(3, 0.1, 0.1).action, Action::keepPlaying);
    // The playing position is still 2.75 s off, but now 0.25 s have passed since the restart at 0,
    // which is enough for another.
    EXPECT_EQ(follower.update(3, 0.25, 0.25).action, Action::restart);
}

}  // namespace
}  // namespace mirovan
