/*
 * Checks an opacity that eases between off and on over a set time and can be reversed midway
 * without a jump.
 */
#include <gtest/gtest.h>

#include "model/stage/EasedOpacity.h"

namespace mirovan {
namespace {

TEST(EasedOpacity, FadesOverItsTimeAndATurnMidwayGoesBackFromWhereItStands) {
    EasedOpacity glow(0.4, true);
    EXPECT_EQ(glow.at(0), 1);
    glow.setOn(false, 10);
    EXPECT_NEAR(glow.at(10.2), 0.5, 1e-6) << "ease-in-out is at one half halfway";
    EXPECT_TRUE(glow.isMoving(10.39));
    EXPECT_EQ(glow.at(10.4), 0);
    EXPECT_FALSE(glow.isMoving(10.4));

    glow.setOn(true, 20);
    glow.setOn(false, 20.2);  // halfway back in
    EXPECT_NEAR(glow.at(20.2), 0.5, 1e-6) << "no jump";
    // The reversed fade starts at 0.5 and takes the full 0.4 s, so halfway it is at 0.25.
    EXPECT_NEAR(glow.at(20.4), 0.25, 1e-6);
    glow.setOn(false, 20.3);  // the same state again changes nothing
    EXPECT_NEAR(glow.at(20.4), 0.25, 1e-6);
}

}  // namespace
}  // namespace mirovan
