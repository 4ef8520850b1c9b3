/*
 * Checks that the width template puts zeros for a length's digits: 725.3 s, or 12:05.3, gives
 * 00:00.0 twice.
 */
#include "editor/window/TransportControl.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(TransportControlTests, TheTimeReadoutReservesTheWidthOfTheLength) {
    EXPECT_EQ(TransportControl::timeTemplate(12 * 60 + 5.3), "00:00.0 / 00:00.0");
    EXPECT_EQ(TransportControl::timeTemplate(4.2), "0:00.0 / 0:00.0");
}

}  // namespace
}  // namespace mirovan
