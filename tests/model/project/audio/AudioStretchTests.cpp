#include <gtest/gtest.h>

#include <cmath>

#include "model/project/audio/AudioStretch.h"

namespace mirovan {
namespace {

TEST(AudioStretchTest, LengthsAndEmptyInput) {
    EXPECT_TRUE(stretchSamples(std::vector<float>{1, 2}, 0, 48000).empty());
    EXPECT_EQ(stretchSamples({}, 5, 48000), std::vector<float>(5, 0.0f));
    EXPECT_EQ(stretchSamples(std::vector<float>(100, 0.1f), 37, 48000).size(), 37u);
}

TEST(AudioStretchTest, ConstantSignalStaysConstantWhereWeighted) {
    std::vector<float> half(48000, 0.5f);
    auto stretched = stretchSamples(half, 96000, 48000);
    ASSERT_EQ(stretched.size(), 96000u);
    EXPECT_EQ(stretched[0], 0.0f);  // the first window weight is 0
    // Past the first few samples and before the last half grain, which only a grain cut
    // short by the input's end could have covered, the weight is never too small.
    EXPECT_EQ(stretched[95999], 0.0f);
    for (std::size_t i = 20; i < 95000; i += 997)
        EXPECT_NEAR(stretched[i], 0.5f, 1e-5) << i;
}

TEST(AudioStretchTest, EqualLengthReproducesTheInput) {
    std::vector<float> ramp(4800);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = std::sin(0.01f * static_cast<float>(i));
    auto same = stretchSamples(ramp, 4800, 48000);
    for (std::size_t i = 20; i < same.size(); ++i)
        EXPECT_NEAR(same[i], ramp[i], 1e-5) << i;
    EXPECT_EQ(same[5], 0.0f);  // window weight 0.001 or less
}

TEST(AudioStretchTest, TinyRatesUseAFourSampleGrain) {
    // At 100 Hz the grain is 4 samples with a hop of 2: the windows (0, 0.5, 1, 0.5)
    // overlap so that every sample after the first is covered.
    auto out = stretchSamples(std::vector<float>{1, 1, 1, 1, 1, 1}, 6, 100);
    EXPECT_EQ(out, (std::vector<float>{0, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace mirovan
