/*
 * Checks how a new stream's picture is uncovered: a cover and a blur clear in steps timed from
 * `setStreaming`.
 */
#include <gtest/gtest.h>

#include "model/stage/ScreenReveal.h"
#include "model/stage/TimingCurve.h"

namespace mirovan {
namespace {

TEST(ScreenReveal, ANewPictureComesOutFromUnderTheCoverAndTheBlurInSteps) {
    ScreenReveal reveal;
    EXPECT_EQ(reveal.coverOpacity(0), 1);
    reveal.setStreaming(true, 10);
    // The share left halfway through the last step, which clears cover and blur together from
    // 11.05 to 12.45; 11.75 is its middle. Before that the cover eases from 1 to 0.45, passing
    // 0.725 at 10.6.
    const double out = 1 - TimingCurve::easeOut().progress(0.5);
    const struct {
        double at, cover, blur;
    } cases[] = {
        {10.1, 1, 40}, {10.6, 0.725, 40}, {11.05, 0.45, 40}, {11.75, 0.45 * out, 40 * out}, {12.45, 0, 0}, {20, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(reveal.coverOpacity(c.at), c.cover, 1e-6) << c.at;
        EXPECT_NEAR(reveal.blur(c.at), c.blur, 1e-6) << c.at;
    }
    EXPECT_TRUE(reveal.isAnimating(12.4));
    EXPECT_FALSE(reveal.isAnimating(12.5));
}

TEST(ScreenReveal, StoppingCoversAtOnceAndStreamingAgainStartsAfresh) {
    ScreenReveal reveal;
    reveal.setStreaming(true, 0);
    reveal.setStreaming(false, 0.8);
    EXPECT_EQ(reveal.coverOpacity(0.8), 1);
    EXPECT_FALSE(reveal.isAnimating(0.9));
    reveal.setStreaming(true, 5);
    reveal.setStreaming(true, 6);  // no change: the sequence goes on
    EXPECT_EQ(reveal.coverOpacity(5.1), 1);
    // Counted from 5 this is 1.05 s in; a restart at 6 would still show a full cover.
    EXPECT_NEAR(reveal.coverOpacity(6.05), 0.45, 1e-6);
}

}  // namespace
}  // namespace mirovan
