/*
 * Checks the text form of the look enums and the order in which their cases are listed.
 */
#include <gtest/gtest.h>

#include "model/look/LookEnums.h"

namespace mirovan {
namespace {

TEST(LookEnums, UnknownTextFailsAndCasesKeepTheirOrder) {
    // Unlike a frame style's finish, a plain enum has no fallback for unknown text.
    EXPECT_THROW(decodeJson<BackgroundKind>(Json("video")), JsonDecodeError);
    EXPECT_EQ(decodeJson<AnimationSpeed>(Json("slow5x")), AnimationSpeed::slow5x);
    const auto kinds = allCases<BackgroundKind>();
    EXPECT_EQ(kinds.front(), BackgroundKind::wallpaper);
    EXPECT_EQ(kinds.back(), BackgroundKind::motion);
    EXPECT_EQ(rawText(TouchStyle::dot), "dot");
}

}  // namespace
}  // namespace mirovan
