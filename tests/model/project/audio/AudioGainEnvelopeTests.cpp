/*
 * Checks how a cut list and one recorded track become float samples at the output rate, and how
 * the buffers made that way are scaled, mixed and interleaved. A flat track is the usual input, so
 * a change in the result comes from a ramp, the speed or the position, not from the sound itself.
 * Samples are 16-bit and are divided by 32767, which is why the expected level is computed in the
 * same way. The remaining cases feed in claims that don't fit the data, such as too many frames or
 * absurd start times, and expect silence or an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/project/audio/AudioGainEnvelope.h"
#include "model/project/edit/EditLimits.h"

namespace mirovan {
namespace {

std::vector<int16_t> steadyTrack(std::size_t frames, int16_t value) { return std::vector<int16_t>(frames, value); }

TEST(AudioGainEnvelopeTest, OneSliceAtNormalSpeedRampsAtBothEnds) {
    auto samples = steadyTrack(48000, 16000);
    // In order: the samples, frame count, channel count, index of the channel to read, averaging
    // flag, start time in seconds and sample rate.
    TrackChannel track{samples, 48000, 1, 0, false, 0, 48000};
    auto out = audioGainEnvelope({ClipSlice{.start = 0, .end = 1}}, track, 48000);
    ASSERT_EQ(out.size(), 48000u);
    const float level = 16000.0f / 32767.0f;
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
    // A ramp takes 288 samples, 6 ms at 48 kHz, so sample 144 is halfway up it. The ramp down
    // mirrors it and ends at exactly 0 on the last sample, which puts full level 288 samples
    // before that.
    EXPECT_FLOAT_EQ(out[144], 0.5f * level);
    EXPECT_FLOAT_EQ(out[288], level);
    EXPECT_FLOAT_EQ(out[24000], level);
    EXPECT_FLOAT_EQ(out[48000 - 1 - 288], level);
}

TEST(AudioGainEnvelopeTest, ShortSliceRampsOverHalfOfItself) {
    auto samples = steadyTrack(1000, 32767);
    TrackChannel track{samples, 1000, 1, 0, false, 0, 48000};
    // 300 samples cannot hold two ramps of 288, so each shrinks to 150. Sample 75 is at 75 / 150,
    // and sample 150 is already 149 steps from the silent last sample, 299.
    auto out = audioGainEnvelope({ClipSlice{.start = 0, .end = 300.0 / 48000}}, track, 48000);
    ASSERT_EQ(out.size(), 300u);
    EXPECT_FLOAT_EQ(out[75], 0.5f);
    EXPECT_FLOAT_EQ(out[150], 149.0f / 150.0f);  // never quite 1: the ramps meet in the middle
}

TEST(AudioGainEnvelopeTest, SpeedChangesStretchAndScale) {
    auto samples = steadyTrack(96000, 16000);
    TrackChannel track{samples, 96000, 1, 0, false, 0, 48000};
    const float level = 16000.0f / 32767.0f;

    auto fast = audioGainEnvelope({ClipSlice{.start = 0, .end = 2, .speed = 2}}, track, 48000);
    ASSERT_EQ(fast.size(), 48000u);
    // Sped-up sound is also turned down, to 0.7 at double speed, while the slowed slice below
    // keeps its full level.
    EXPECT_NEAR(fast[24000], 0.7f * level, 1e-5);

    auto slow = audioGainEnvelope({ClipSlice{.start = 0, .end = 1, .speed = 0.5}}, track, 48000);
    ASSERT_EQ(slow.size(), 96000u);
    EXPECT_NEAR(slow[48000], level, 1e-5);
}

TEST(AudioGainEnvelopeTest, ReadsChannelsRatesAndSilenceOutsideTheTrack) {
    // Stereo frames (left = frame number, right = −frame number) at 44.1 kHz.
    std::vector<int16_t> stereo;
    for (int16_t i = 0; i < 4410; ++i) {
        stereo.push_back(i);
        stereo.push_back(static_cast<int16_t>(-i));
    }
    TrackChannel right{stereo, 4410, 2, 1, false, 0, 44100};
    auto out = audioGainEnvelope({ClipSlice{.start = 0, .end = 0.1}}, right, 48000);
    ASSERT_EQ(out.size(), 4800u);
    // Output sample 1000 reads frame ⌊1000 × 44100 / 48000⌋ = 918; 1009 and 1010 both
    // read frame 927.
    EXPECT_FLOAT_EQ(out[1000], -918.0f / 32767.0f);
    EXPECT_FLOAT_EQ(out[1009], -927.0f / 32767.0f);
    EXPECT_FLOAT_EQ(out[1010], out[1009]);

    // Frame 918 holds 918 and −918, so the mean of its two channels is 0.
    TrackChannel averaged = right;
    averaged.averagesChannels = true;
    EXPECT_EQ(audioGainEnvelope({ClipSlice{.start = 0, .end = 0.1}}, averaged, 48000)[1000], 0.0f);

    // The track starts 0.05 s into the recording: the slice's first half is silent.
    auto samples = steadyTrack(48000, 16000);
    TrackChannel late{samples, 48000, 1, 0, false, 0.05, 48000};
    // 0.05 s is 2400 output samples: 2000 falls before the track, and 3000 lies 600 samples into
    // it, clear of the ramps.
    auto delayed = audioGainEnvelope({ClipSlice{.start = 0, .end = 0.1}}, late, 48000);
    EXPECT_EQ(delayed[2000], 0.0f);
    EXPECT_GT(delayed[3000], 0.4f);

    // A description claiming more frames than given reads silence, not past the end.
    TrackChannel overstated{samples, 96000, 1, 0, false, 0, 48000};
    // Output sample 30000 reads frame 24000 + 30000 = 54000, which is inside the claimed 96000
    // frames but past the 48000 really there.
    auto beyond = audioGainEnvelope({ClipSlice{.start = 0.5, .end = 1.5}}, overstated, 48000);
    EXPECT_EQ(beyond[30000], 0.0f);

    EXPECT_TRUE(audioGainEnvelope({}, late, 48000).empty());
}

TEST(AudioGainEnvelopeTest, SlicesFollowOneAnotherWithRampsAtEveryCut) {
    auto samples = steadyTrack(480000, 16000);
    TrackChannel track{samples, 480000, 1, 0, false, 0, 48000};
    auto out = audioGainEnvelope({ClipSlice{.start = 1, .end = 2}, ClipSlice{.start = 5, .end = 6}}, track, 48000);
    ASSERT_EQ(out.size(), 96000u);
    // These are the last sample of the first slice and the first of the second. Both are 0, so the
    // jump from 2 s to 5 s in the recording happens in silence.
    EXPECT_EQ(out[47999], 0.0f);
    EXPECT_EQ(out[48000], 0.0f);
    EXPECT_GT(out[48000 + 288], 0.4f);
}

// Track starts far out of range used to negate INT64_MIN and overflow past INT64_MAX;
// whatever a track claims, the slice reads silence wherever the track is not.
TEST(AudioGainEnvelopeTest, TracksFarFromTheSliceReadSilence) {
    auto samples = steadyTrack(4800, 16000);
    // At 48 kHz a start of 9.3e13 s is about 4.5e18 frames, which still fits in 64 bits, while
    // 1e18 s and 1e300 s do not. The values thus cover both sides of the integer range.
    for (double start : {1e300, -1e300, 1e18, -1e18, 9.3e13, -9.3e13}) {
        for (double rate : {48000.0, 44100.0}) {
            TrackChannel far{samples, 4800, 1, 0, false, start, rate};
            for (double speed : {1.0, 2.0}) {
                auto out = audioGainEnvelope({ClipSlice{.start = 0, .end = 0.1, .speed = speed}}, far, 48000);
                // The size check must be fatal, because the maximum of an empty result could not
                // be read. A maximum of 0 is enough to show silence here, since the track holds
                // only positive samples.
                ASSERT_GT(out.size(), 2000u);
                EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f) << start << " " << rate;
            }
        }
    }
}

TEST(AudioGainEnvelopeTest, ACutBeyondTheLimitsIsRefusedBeforeAnythingIsMade) {
    auto samples = steadyTrack(48000, 16000);
    TrackChannel track{samples, 48000, 1, 0, false, 0, 48000};
    // At this speed the result would last one second, so a check on the output length alone would
    // let the slice through.
    EXPECT_THROW(audioGainEnvelope({ClipSlice{.start = 0, .end = 1e12, .speed = 1e12}}, track, 48000), EditLimitError);
    EXPECT_THROW(audioGainEnvelope({ClipSlice{.start = 0, .end = 1e300}}, track, 48000), EditLimitError);
}

TEST(AudioMixingTest, GainMixInterleaveAndAverage) {
    std::vector<float> left{0.7f, -0.2f}, right{2.0f};
    applyGainClipped(2, left, right);
    // 0.7 × 2 is clipped to 1, and so is 2 × 2. The two channels may differ in length.
    EXPECT_EQ(left, (std::vector<float>{1.0f, -0.4f}));
    EXPECT_EQ(right, (std::vector<float>{1.0f}));
    std::vector<float> loud{3.0f};
    std::vector<float> none;
    // A gain of exactly 1 leaves the samples as they are, even the 3.0 that lies beyond the
    // clipping range.
    applyGainClipped(1, loud, none);
    EXPECT_EQ(loud, (std::vector<float>{3.0f}));

    std::vector<float> mixLeft{0.5f, 0.5f, 0.5f}, mixRight{0.1f};
    std::vector<float> source{0.7f, -0.2f};
    mixIntoBuffer(source, source, mixLeft, mixRight);
    // 0.5 + 0.7 is clipped to 1, and the third sample stays as it was because the source has
    // ended. The shorter right buffer takes just the one sample it has room for.
    EXPECT_EQ(mixLeft, (std::vector<float>{1.0f, 0.3f, 0.5f}));
    EXPECT_FLOAT_EQ(mixRight[0], 0.8f);

    std::vector<float> l(10), r(10);
    for (int i = 0; i < 10; ++i) {
        l[static_cast<std::size_t>(i)] = static_cast<float>(i);
        r[static_cast<std::size_t>(i)] = static_cast<float>(-i);
    }
    // The range is cut to the ten samples that exist: −5 … 3 gives frames 0 to 2, and 8 … 50 gives
    // two frames, or four values. A range that ends before it starts gives nothing.
    EXPECT_EQ(interleaveStereo(-5, 3, l, r), (std::vector<float>{0, 0, 1, -1, 2, -2}));
    EXPECT_TRUE(interleaveStereo(7, 3, l, r).empty());
    EXPECT_EQ(interleaveStereo(8, 50, l, r).size(), 4u);

    // The result is as long as the shorter channel.
    EXPECT_EQ(averageChannels(std::vector<float>{1, 2, 3}, std::vector<float>{3, 0}), (std::vector<float>{2, 1}));
}

}  // namespace
}  // namespace mirovan
