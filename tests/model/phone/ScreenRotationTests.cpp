/*
 * Checks that a rotation from 0 to 3 is found inside longer text or refused, and that quarter
 * turns swap width and height while a half turn does not.
 */
#include <gtest/gtest.h>

#include "model/phone/ScreenRotation.h"

namespace mirovan {
namespace {

TEST(ScreenRotation, ParsesAndOrients) {
    EXPECT_EQ(parseScreenRotation("x mCurrentOrientation=3 y"), ScreenRotation::threeQuarters);
    EXPECT_EQ(parseScreenRotation("mCurrentOrientation=4"), std::nullopt);
    EXPECT_EQ(parseScreenRotation("mCurrentOrientation="), std::nullopt);
    // An aspect of 0 stays 0 instead of being inverted; 0.5 turned by a quarter becomes 1 / 0.5 =
    // 2.
    EXPECT_EQ(orientedAspect(ScreenRotation::quarter, 0), 0);
    EXPECT_EQ(orientedAspect(ScreenRotation::quarter, 0.5), 2);
    EXPECT_EQ(orientedAspect(ScreenRotation::half, 0.5), 0.5);
    EXPECT_EQ(orientedSize(ScreenRotation::threeQuarters, 3, 4), (Size{4, 3}));
    EXPECT_THROW(decodeJson<ScreenRotation>(Json(4)), JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
