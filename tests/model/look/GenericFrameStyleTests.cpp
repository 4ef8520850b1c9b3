/*
 * Checks that a generic frame style survives bad members by using defaults and limits, while JSON
 * that is not an object is refused.
 */
#include <gtest/gtest.h>

#include "model/look/GenericFrameStyle.h"

namespace mirovan {
namespace {

TEST(GenericFrameStyle, DecodesLenientlyAndClamps) {
    // 30 is cut to the largest bezel, 16, and the absent corner fraction takes its default of
    // 0.14.
    EXPECT_EQ(decodeJson<GenericFrameStyle>(parseJson(R"({"bezel":30})")), (GenericFrameStyle{16, 0.14}));
    const auto style =
        decodeJson<GenericFrameStyle>(parseJson(R"({"bezel":"wide","cornerFraction":0.01,"finish":"sand"})"));
    // A bezel of the wrong type becomes the default 7, whereas 0.01 is a number and is raised to
    // the minimum of 0.04.
    EXPECT_EQ(style, (GenericFrameStyle{7, 0.04, FrameFinish::sand}));
    EXPECT_EQ(decodeJson<GenericFrameStyle>(parseJson(R"({"finish":"gold"})")).finish, FrameFinish::graphite);
    EXPECT_THROW(decodeJson<GenericFrameStyle>(Json::array()), JsonDecodeError);
    EXPECT_EQ(writeJson(encodeJson(GenericFrameStyle{})), R"({"bezel":7,"cornerFraction":0.14,"finish":"graphite"})");
}

}  // namespace
}  // namespace mirovan
