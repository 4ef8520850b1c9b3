/*
 * Pins the passes a phone shadow yields: none at zero intensity, two at full intensity, and one
 * when its second member is false.
 */
#include <gtest/gtest.h>

#include "media/scene/PhoneShadow.h"

namespace mirovan {
namespace {

TEST(PhoneShadowTest, PassesByIntensity) {
    EXPECT_TRUE((PhoneShadow{0, true}.passes().empty()));
    const auto passes = PhoneShadow{1, true}.passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], (PhoneShadowPass{0.7, 50, 36}));
    EXPECT_EQ(passes[1], (PhoneShadowPass{0.45, 4, 2}));
    EXPECT_EQ(PhoneShadow({1, false}).passes().size(), 1u);
}

}  // namespace
}  // namespace mirovan
