/*
 * Drives a TimedDisplayLink with a ManualExecutor, so time moves only when a test calls advance
 * and no test really waits. The fixture supplies the display rate and a frame callback that
 * records each interval and counts down framesLeft to decide whether to go on. Tests then look at
 * the recorded intervals, isRunning and the executor's pending delayed calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/DisplayLinkDriver.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

// The link comes last because it uses the executor and its callbacks use the other members: it is
// built after them and destroyed before them.
struct DisplayLinkFixture : ::testing::Test {
    ManualExecutor executor;
    double rate = 60;
    std::vector<double> intervals;
    int framesLeft = 1000;
    TimedDisplayLink link{executor, [this] { return rate; }, [this](double dt) {
                              intervals.push_back(dt);
                              return --framesLeft > 0;
                          }};
};

TEST_F(DisplayLinkFixture, TicksOnThePeriodGridAndReportsTheFirstFrameAsOneHundredTwentieth) {
    link.start();
    link.start();  // a second start adds no second chain of ticks
    executor.advance(1s);
    ASSERT_EQ(intervals.size(), 60u);
    EXPECT_DOUBLE_EQ(intervals.front(), 1.0 / 120.0);
    for (std::size_t i = 1; i < intervals.size(); ++i)
        EXPECT_NEAR(intervals[i], 1.0 / 60.0, 1e-6) << i;
    // One pending call after two starts means a single chain of ticks; a second chain would have
    // left two.
    EXPECT_EQ(executor.pendingDelayedCalls(), 1u);
}

TEST_F(DisplayLinkFixture, AnsweringFalseStopsWithinTheFrameAndARestartBeginsAfresh) {
    // The callback counts 3 down to 2, 1 and 0, and the third answer is false, so exactly three
    // intervals are recorded.
    framesLeft = 3;
    link.start();
    executor.advance(1s);
    EXPECT_EQ(intervals.size(), 3u);
    EXPECT_FALSE(link.isRunning());
    EXPECT_EQ(executor.pendingDelayedCalls(), 0u);

    framesLeft = 2;
    link.start();
    executor.advance(1s);
    ASSERT_EQ(intervals.size(), 5u);
    // Index 3 is the first frame after the restart. It reports the fixed first interval and not
    // the time that passed while the link stood still.
    EXPECT_DOUBLE_EQ(intervals[3], 1.0 / 120.0);
}

TEST_F(DisplayLinkFixture, WithoutADisplayNothingStarts) {
    rate = 0;
    link.start();
    executor.advance(1s);
    EXPECT_FALSE(link.isRunning());
    EXPECT_TRUE(intervals.empty());
}

TEST_F(DisplayLinkFixture, StopCancelsThePendingTickAndDestructionLeavesNothingBehind) {
    link.start();
    executor.advance(50ms);
    link.stop();
    const auto seen = intervals.size();
    executor.advance(1s);
    EXPECT_EQ(intervals.size(), seen);
    {
        TimedDisplayLink shortLived(executor, [] { return 60.0; }, [this](double dt) {
            intervals.push_back(dt);
            return true;
        });
        // The link is destroyed with its first tick still pending; a tick that survived would add
        // to intervals during the advance below.
        shortLived.start();
    }
    executor.advance(1s);
    EXPECT_EQ(intervals.size(), seen);
}

}  // namespace
}  // namespace mirovan
