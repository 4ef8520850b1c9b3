#include <gtest/gtest.h>

#include <cmath>

#include "model/project/audio/Waveform.h"

namespace mirovan {
namespace {

TEST(WaveformTest, PeakOfBucketsTouchedByARange) {
    Waveform waveform{0, 10, {0.1f, 0.2f, 0.3f, 0.4f, 0.05f}};
    EXPECT_EQ(waveform.peak(0.25, 0.31), 0.4f);
    EXPECT_EQ(waveform.peak(0.25, 0.25), 0.3f);
    EXPECT_EQ(waveform.peak(-2, -1), 0.0f);
    EXPECT_EQ(waveform.peak(0.6, 0.9), 0.0f);
    EXPECT_EQ(waveform.peak(-1e300, 1e300), 0.4f);  // huge ranges saturate instead of overflowing
    EXPECT_EQ(Waveform::normalizedPeaks({0.0005f, 0.0008f}), (std::vector<float>{0.0005f, 0.0008f}));
    EXPECT_EQ(Waveform::normalizedPeaks({0.2f, 0.4f}), (std::vector<float>{0.5f, 1.0f}));
}

TEST(VoiceEnhancementTest, FilterGateAndLevels) {
    auto filtered = highPassFilter(std::vector<float>(10, 0.5f), 48000);
    EXPECT_EQ(filtered[0], 0);
    EXPECT_EQ(filtered[1], 0);  // a constant signal has no change to pass

    std::vector<float> step(100, 0.0f);
    std::fill(step.begin() + 50, step.end(), 1.0f);
    auto stepped = highPassFilter(step, 48000);
    EXPECT_NEAR(stepped[50], 0.98964, 1e-4);
    EXPECT_LT(stepped[99], stepped[50]);

    // 9 quiet windows and one loud one: the loud one passes, the quiet ones glide down.
    std::vector<float> signal(9600, 0.001f);
    for (std::size_t i = 8640; i < signal.size(); ++i)
        signal[i] = (i % 2 ? 0.5f : -0.5f);
    auto gated = noiseGate(signal, 48000);
    EXPECT_LT(gated[8639] / signal[8639], 0.2f);
    EXPECT_GT(std::fabs(gated.back()), 0.4f);  // the gain glides back up toward 1

    std::vector<float> silence(2000, 0.001f);
    EXPECT_EQ(blockLevels(silence), silence);
    std::vector<float> loud(960, 0.2f);
    loud[0] = 0.99f;
    auto levelled = blockLevels(loud);
    EXPECT_NEAR(levelled[1] / loud[1], 0.1 / std::sqrt((0.99 * 0.99 + 959 * 0.04) / 960), 1e-4);
}

}  // namespace
}  // namespace mirovan
