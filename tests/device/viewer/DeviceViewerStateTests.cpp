/*
 * Checks that viewer states compare by both their case and their text, so the same phone name in
 * two cases is still two different states.
 */
#include <gtest/gtest.h>

#include "device/viewer/DeviceViewerState.h"

using namespace mirovan;

namespace {

TEST(DeviceViewerState, CompareCaseAndText) {
    using State = DeviceViewerState;
    EXPECT_EQ(State::searching(), State::searching());
    EXPECT_NE(State::failed("a"), State::failed("b"));
    EXPECT_NE(State::connecting("Fake Phone"), State::streaming("Fake Phone"));
    EXPECT_TRUE(State::streaming("x").isStreaming());
}

}  // namespace
