#include "presenting/SteadyTicker.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

// A 16 ms timer wakes 62.5 times a second; the teleprompter still steps 60 times, as
// many as its clock has reached, and a stall is not made up in one rush.
TEST(SteadyTicker, StepsSixtyTimesASecondWhateverTheTimersGrain) {
    apptest::ensureApplication();
    int64_t now = 0;
    int ticks = 0;
    SteadyTicker ticker(
        60, [&] { ++ticks; }, [&] { return now; });
    ticker.start();
    for (now = 16; now <= 2000; now += 16)
        ticker.catchUp();
    EXPECT_EQ(ticks, 2000 * 60 / 1000);
    now += 5000;
    ticker.catchUp();
    EXPECT_EQ(ticks, 2000 * 60 / 1000 + SteadyTicker::kMostTicksAtOnce);
    // Started again, it counts from then.
    const int before = ticks;
    ticker.start();
    for (const int64_t start = now; now <= start + 496; now += 16)
        ticker.catchUp();
    EXPECT_EQ(ticks - before, 496 * 60 / 1000);
}

}  // namespace
}  // namespace mirovan
