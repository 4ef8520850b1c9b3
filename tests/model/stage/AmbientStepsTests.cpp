/*
 * Checks the calculations behind the ambient background: its strength, its fill colours, the
 * easing of colours from sample to sample, the crossfade between styles, and the picture a new
 * fade starts from. Times are passed in as plain numbers, so no clock is involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/stage/AmbientSteps.h"

namespace mirovan {
namespace {

using namespace ambient;

// Above 0.2 the strength is (intensity - 0.2) / 0.8, limited to 1: for 0.6 that is 0.4 / 0.8 =
// 0.5.
TEST(AmbientSteps, StrengthFollowsIntensityAboveOneFifth) {
    for (auto [intensity, expected] : {std::pair{0.0, 0.0}, {0.2, 0.0}, {0.6, 0.5}, {1.0, 1.0}, {1.5, 1.0}})
        EXPECT_NEAR(strength(intensity), expected, 1e-12) << intensity;
}

TEST(AmbientSteps, FillAtIntensityZeroIsTheBaseColour) {
    const RGBAColor base{0.1, 0.2, 0.3, 1};
    for (const RGBAColor& c : fillTarget({{1, 0, 0, 1}, {0, 1, 0.5, 0.2}}, base, 0))
        EXPECT_EQ(c, base);
}

TEST(AmbientSteps, EasingMovesAboutOneSeventhPerSampleAndStopsReportingOnceSettled) {
    AmbientTrack track{AmbientStyle::fill, {{0, 0, 0, 1}}, {{1, 1, 1, 1}}};
    EXPECT_TRUE(easeColor(track, 1.0 / 15));
    EXPECT_NEAR(track.current[0].red, 1 - std::exp(-1.0 / 15 / 0.45), 1e-12);
    EXPECT_NEAR(track.current[0].red, 0.1377, 1e-4);
    int samples = 1;
    // Exponential easing alone would keep closing in without arriving, so the loop ends only
    // because `easeColor` returns false once the colour is close enough.
    while (easeColor(track, 1.0 / 15))
        ++samples;
    EXPECT_LT(samples, 100);
    EXPECT_FALSE(easeColor(track, 1.0 / 15));

    // With differing colour counts there is nothing to ease pairwise, so the target is taken over
    // whole, even with no time passed.
    AmbientTrack resized{AmbientStyle::glow, {{0, 0, 0, 1}}, {{1, 0, 0, 1}, {0, 1, 0, 1}}};
    easeColor(resized, 0);
    EXPECT_EQ(resized.current, resized.target);
    AmbientTrack empty;
    EXPECT_FALSE(easeColor(empty, 1));
}

TEST(AmbientSteps, RolesCrossfadeOverHalfASecond) {
    using S = AmbientStyle;
    EXPECT_EQ(roleOpacity(S::glow, S::glow, std::nullopt, 0, 0), 1);
    EXPECT_EQ(roleOpacity(S::fill, S::glow, std::nullopt, 0, 0), 0);
    // The change began at 10, so 10.25 is halfway; the two roles add up to 1.
    EXPECT_DOUBLE_EQ(roleOpacity(S::fill, S::fill, S::glow, 10, 10.25), 0.5);
    EXPECT_DOUBLE_EQ(roleOpacity(S::glow, S::fill, S::glow, 10, 10.25), 0.5);
    EXPECT_EQ(roleOpacity(S::fill, S::fill, S::glow, 10, 10.5), 1);
    EXPECT_EQ(roleOpacity(S::glow, S::fill, S::glow, 10, 10.5), 0);
}

TEST(AmbientSteps, AReplacedPictureFadesFromWhatWasMostlyOnScreen) {
    EXPECT_EQ(fadeSource(false, false, 0, 0, 1), FadeSource::none);
    EXPECT_EQ(fadeSource(true, true, 0, 0, 1), FadeSource::oldImage);
    // At 0.02 a fade of 0.0767 s is about a quarter done, so the previous picture still dominates,
    // if there is one; at 0.046 it is about 60 % done and the newer one does.
    EXPECT_EQ(fadeSource(true, false, 0.0767, 0, 0.02), FadeSource::oldImage);
    EXPECT_EQ(fadeSource(true, true, 0.0767, 0, 0.02), FadeSource::oldPrevious);
    EXPECT_EQ(fadeSource(true, true, 0.0767, 0, 0.046), FadeSource::oldImage);
}

}  // namespace
}  // namespace mirovan
