/*
 * Checks what a sound mix takes on when its JSON leaves parts out, and how many frames of a raw
 * track may be read when its description and its data disagree.
 */
#include <gtest/gtest.h>

#include "model/project/audio/AudioMix.h"

namespace mirovan {
namespace {

TEST(AudioMixCodingTest, MissingLanesDefaultWithClicksMuted) {
    auto mix = decodeJson<AudioMix>(parseJson("{}"));
    EXPECT_EQ(mix, AudioMix{});
    EXPECT_TRUE(mix.clicks.isMuted);
    EXPECT_FALSE(mix.phone.isMuted);
    EXPECT_EQ(
        writeJson(encodeJson(mix)),
        R"({"clicks":{"enhances":false,"isMuted":true,"volume":1},"phone":{"enhances":false,"isMuted":false,"volume":1},)"
        R"("voice":{"enhances":false,"isMuted":false,"volume":1}})");
    // Muting is the default for a missing clicks lane only; a lane that is present but says
    // nothing of muting is heard.
    auto halfClicks = decodeJson<AudioMix>(parseJson(R"({"clicks":{"volume":0.5}})"));
    EXPECT_FALSE(halfClicks.clicks.isMuted);
    EXPECT_EQ(halfClicks.clicks.volume, 0.5);
    EXPECT_THROW(decodeJson<AudioMix>(parseJson(R"({"music":{"title":"no file"}})")), JsonDecodeError);
}

TEST(AudioTrackInfoTest, ReaderTrustsNeitherFramesNorChannelsAlone) {
    AudioTrackInfo info{"voice.pcm", 0, 48000, 0, 1000};
    EXPECT_EQ(info.usableChannels(), 1);
    // 600 bytes hold 300 mono 16-bit samples; the smaller of claim and data wins.
    EXPECT_EQ(info.readableFrames(600), 300);
    info.channels = 2;
    EXPECT_EQ(info.readableFrames(1'000'000), 1000);
    info.frames = -5;
    EXPECT_EQ(info.readableFrames(1'000'000), 0);
}

}  // namespace
}  // namespace mirovan
