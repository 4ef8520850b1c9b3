#include "presenting/PresenterLiveDot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace mirovan {
namespace {

// Walking one pulse from step to step by the dot's own schedule: each step shows once, in
// order, the halo growing from the dot's size at 35 % to 2.2 times it, clear, by no more
// than a quarter point a step, and the last step lasts until the next pulse begins.
TEST(PresenterLiveDotPulse, StepsThroughEachVisibleChangeOnceAPulse) {
    using Dot = PresenterLiveDot;
    EXPECT_DOUBLE_EQ(Dot::haloAt(0).opacity, 0.35);
    EXPECT_DOUBLE_EQ(Dot::haloAt(0).radius, Dot::kDotSize / 2.0);
    EXPECT_DOUBLE_EQ(Dot::haloAt(Dot::kLastStep).opacity, 0);
    EXPECT_DOUBLE_EQ(Dot::haloAt(Dot::kLastStep).radius, 2.2 * Dot::kDotSize / 2.0);

    std::vector<int> visited;
    double ms = 0;
    while (ms < Dot::kPulseMs) {
        const int step = Dot::stepAt(ms);
        visited.push_back(step);
        const double next = Dot::nextStepAt(step);
        ASSERT_GT(next, ms) << step;
        EXPECT_EQ(Dot::stepAt(std::nextafter(next, 0.0) - 0.01), step) << "changes before it is due: " << step;
        ms = next;
    }
    std::vector<int> everyStep(Dot::kLastStep + 1);
    std::iota(everyStep.begin(), everyStep.end(), 0);
    EXPECT_EQ(visited, everyStep);
    EXPECT_EQ(Dot::nextStepAt(Dot::kLastStep), Dot::kPulseMs);
    for (int step = 1; step <= Dot::kLastStep; ++step) {
        EXPECT_LE(Dot::haloAt(step).radius - Dot::haloAt(step - 1).radius, 0.25) << step;
        EXPECT_LT(Dot::haloAt(step).opacity, Dot::haloAt(step - 1).opacity) << step;
    }
    // The ease-out: the early steps come quickly, the late ones slowly.
    EXPECT_LT(Dot::nextStepAt(1) - Dot::nextStepAt(0),
              Dot::nextStepAt(Dot::kLastStep - 1) - Dot::nextStepAt(Dot::kLastStep - 2));
}

}  // namespace
}  // namespace mirovan
