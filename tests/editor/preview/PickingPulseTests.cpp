/*
 * Samples a pulse of period 1.1 at its start, middle and whole periods; radius and opacity both
 * peak halfway, at 0.55.
 */
#include "editor/preview/PickingPulse.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(PickingPulse, BreathesBetweenSixteenAndTwentyPointsEveryPeriod) {
    EXPECT_DOUBLE_EQ(PickingPulse::radius(0), 16);
    EXPECT_NEAR(PickingPulse::radius(0.55), 20, 1e-9);
    EXPECT_NEAR(PickingPulse::radius(1.1), 16, 1e-9);
    EXPECT_NEAR(PickingPulse::opacity(0.55), 1, 1e-9);
    EXPECT_NEAR(PickingPulse::opacity(2.2), 0.55, 1e-9);
}

}  // namespace
}  // namespace mirovan
