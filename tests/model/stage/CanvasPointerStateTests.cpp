/*
 * Checks the state of the pointer over the canvas and the detection of phone turns.
 * `CanvasPointerState` takes moves and presses and derives resting, jumps and velocity from them,
 * with delays run by a `ManualExecutor` that the tests advance by hand. `PhoneTurnTracker`
 * compares successive rotations and sizes and keeps a turn pending until it is taken.
 */
#include <gtest/gtest.h>

#include "model/stage/CanvasPointerState.h"
#include "model/stage/PhoneTurnTracker.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

struct PointerFixture : testing::Test {
    // Must stay declared before `state`, which is built with it; members are also destroyed in
    // reverse order, so the executor outlives the state.
    ManualExecutor executor;
    CanvasPointerState state{executor};
};

TEST_F(PointerFixture, SubPointJitterIsDroppedSoThePointerStillComesToRest) {
    state.move(Point{100, 100}, false);
    executor.advance(300ms);
    // If this move of half a point counted, it would restart the 600 ms wait and the pointer would
    // not yet rest at 600 ms.
    state.move(Point{100.5, 100}, false);
    EXPECT_EQ(state.point.get(), std::optional<Point>(Point{100, 100}));
    executor.advance(300ms);
    EXPECT_TRUE(state.isResting.get());
}

// A press after no pointer is a jump. 24 points is still a glide, while 48.01 - 24 = 24.01 is a
// jump, which also restarts the trail with a single sample and zeroes the velocity.
TEST_F(PointerFixture, PressesJumpOnlyBeyondTwentyFourPoints) {
    state.move(Point{0, 0}, true);
    EXPECT_TRUE(state.jumps.get());
    state.move(Point{24, 0}, true);
    EXPECT_FALSE(state.jumps.get());
    state.move(Point{48.01, 0}, true);
    EXPECT_TRUE(state.jumps.get());
    EXPECT_EQ(state.trail().samples.size(), 1u);
    EXPECT_EQ(state.velocity.get(), (Point{0, 0}));
}

TEST_F(PointerFixture, VelocityEasesTowardTheTrailAndSettlesAfterTheLastMove) {
    state.move(Point{0, 0}, false);
    for (int i = 1; i <= 5; ++i) {
        executor.advance(10ms);
        state.move(Point{10.0 * i, 0}, false);  // 1000 points per second
    }
    const double vx = state.velocity.get().x;
    EXPECT_GT(vx, 0);
    EXPECT_LT(vx, 1000);
    // The velocity holds for 70 ms after the last move and then drops to zero at once.
    executor.advance(69ms);
    EXPECT_EQ(state.velocity.get().x, vx);
    executor.advance(1ms);
    EXPECT_EQ(state.velocity.get(), (Point{0, 0}));
}

TEST_F(PointerFixture, MovingToNothingClearsThePointerAndRestartsTheTimers) {
    state.move(Point{5, 5}, false);
    state.move(std::nullopt, false);
    EXPECT_FALSE(state.point.get());
    EXPECT_FALSE(state.jumps.get());
    EXPECT_TRUE(state.trail().samples.empty());
    // Two moves leave two delayed calls, not four, so the second move replaced those of the first.
    EXPECT_EQ(executor.pendingDelayedCalls(), 2u);
}

// However long a press lasts, the full 600 ms count only from its release.
TEST_F(PointerFixture, APressNeverRestsAndTheReleaseWakesIt) {
    state.move(Point{5, 5}, false);
    executor.advance(1s);
    ASSERT_TRUE(state.isResting.get());
    state.setIsPressed(true);
    EXPECT_FALSE(state.isResting.get());
    executor.advance(5s);
    EXPECT_FALSE(state.isResting.get());
    state.setIsPressed(false);
    executor.advance(599ms);
    EXPECT_FALSE(state.isResting.get());
    executor.advance(1ms);
    EXPECT_TRUE(state.isResting.get());
}

TEST_F(PointerFixture, SameFingersNotifyNoOne) {
    int changes = 0;
    auto watch = state.fingers.observe([&](const auto&) { ++changes; });
    state.fingers = std::vector<Point>{{0.1, 0.2}};
    state.fingers = std::vector<Point>{{0.1, 0.2}};
    // Observing does not report the current value, and the equal second assignment is not passed
    // on, so one change is left.
    EXPECT_EQ(changes, 1);
}

TEST(PhoneTurnTracker, TurnsByTheShortWayAndKeepsTheOldOutlineSize) {
    using R = ScreenRotation;
    struct Case {
        R from, to;
        Size size;
        double degrees, scale;
    };
    // One step onwards is +90, also from three quarters back to natural, which would otherwise
    // read as -270. The scale is old size over new: 2400 / 4800 = 0.5 for the last case, and 1
    // where the new size is empty.
    const Case cases[] = {
        {R::natural, R::quarter, {2400, 1080}, 90, 1},
        {R::quarter, R::threeQuarters, {1080, 2400}, -180, 1},
        {R::threeQuarters, R::natural, {1080, 2400}, 90, 1},
        {R::half, R::natural, {1080, 2400}, 180, 1},
        {R::quarter, R::half, {1080, 2400}, 90, 1},
        {R::natural, R::quarter, {0, 0}, 90, 1},
        {R::natural, R::quarter, {4800, 2160}, 90, 0.5},
    };
    for (const Case& c : cases) {
        PhoneTurnTracker tracker;
        tracker.update(c.from, {1080, 2400});
        tracker.update(c.from, {1000, 2000});  // same rotation, new size: no turn
        EXPECT_FALSE(tracker.pending());
        // Restores the size the expected scales are based on, since the update before it replaced
        // the stored one.
        tracker.update(c.from, {1080, 2400});
        tracker.update(c.to, c.size);
        ASSERT_TRUE(tracker.pending());
        EXPECT_EQ(tracker.pending()->turn, (PhoneTurn{c.degrees, c.scale}));
        // Taking the turn also clears it, so it is handled once.
        EXPECT_EQ(tracker.takePending()->from, c.from);
        EXPECT_FALSE(tracker.pending());
    }
}

}  // namespace
}  // namespace mirovan
