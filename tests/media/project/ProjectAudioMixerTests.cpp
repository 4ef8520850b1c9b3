/*
 * Checks the mixer that renders a whole soundtrack at once, on short synthetic tones whose samples
 * can be predicted. The fixture gives a one-second edit with no tracks; a test adds sources,
 * mixes, changes a setting and mixes again, often comparing the result with that of a single lane.
 * Having nothing to mix gives an empty result, which is not the same as a soundtrack of zeros, and
 * the tests keep the two apart.
 */
#include "media/project/ProjectAudioMixer.h"

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "media/LargestAllocation.h"
#include "media/MediaTestSupport.h"
#include "model/project/edit/EditLimits.h"

namespace mirovan {
namespace {

class ProjectAudioMixerTest : public ::testing::Test {
protected:
    // Recording tracks and music are absent and clicks are muted until a test says otherwise, so
    // each lane can be heard alone.
    ProjectAudioMixerTest() {
        bundle.createRecordingDirectory();
        content.bundle = bundle;
        edits.slices = {ClipSlice{}};
        edits.slices[0].start = 0;
        edits.slices[0].end = 1;
        edits.slices[0].speed = 1;
    }

    // A raw 48 kHz track of a 300 Hz tone at half scale.
    AudioTrackInfo writeTrack(const std::string& name, int channels, double seconds) {
        // Frames are counted per channel, so a stereo track holds twice as many samples. Its left
        // side peaks at 8000 and its right at 16000, while a mono track peaks at 16000.
        const auto frames = static_cast<int64_t>(seconds * 48000);
        std::vector<int16_t> samples;
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * M_PI * 300 * f / 48000.0) * (c + 1) / channels));
        std::ofstream(bundle.recordingFile(name).full(), std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return AudioTrackInfo{name, 0, 48000, channels, frames};
    }

    test::TemporaryFolder folder;
    ProjectBundle bundle{folder / "Mix.mirovan"};
    ProjectContent content;
    ProjectEdits edits;
};

TEST_F(ProjectAudioMixerTest, NothingToMixGivesNothing) {
    EXPECT_FALSE(ProjectAudioMixer::mix(content, edits, 48000));  // no sources, clicks muted
    content.audio = writeTrack("audio.pcm", 2, 1);
    // 0.00001 s x 48000 is 0.48 of a sample, so the output has no samples even though a track
    // exists.
    edits.slices[0].end = 0.00001;  // shorter than one sample
    EXPECT_FALSE(ProjectAudioMixer::mix(content, edits, 48000));
}

TEST_F(ProjectAudioMixerTest, PhoneLaneGainsAndChannels) {
    content.audio = writeTrack("audio.pcm", 1, 1);
    auto mixed = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->first.size(), 48000u);
    EXPECT_EQ(mixed->first, mixed->second);  // mono phone sound on both sides
    // The same track rendered without the lane's volume, as a baseline for the mix.
    auto plain = ProjectAudioMixer::renderRecordedTrack(*content.audio, content, edits.slices, 0, false, 48000);
    ASSERT_TRUE(plain);
    EXPECT_EQ(mixed->first, *plain);  // volume 1 leaves samples untouched

    // Volumes above 2 are held at 2, so 3 and 2 must give identical samples.
    edits.audio.phone.volume = 3;
    auto loud = ProjectAudioMixer::mix(content, edits, 48000);
    edits.audio.phone.volume = 2;
    auto double_ = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(loud && double_);
    EXPECT_EQ(loud->first, double_->first);

    edits.audio.phone.volume = 1e-50;  // zero as a 32-bit float: silent lane
    EXPECT_FALSE(ProjectAudioMixer::mix(content, edits, 48000));

    edits.audio.phone.volume = 1;
    // The rate asked for is that of the output; the 48 kHz track is resampled to 24000 samples for
    // the same second.
    auto half = ProjectAudioMixer::mix(content, edits, 24000);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->first.size(), 24000u);
}

TEST_F(ProjectAudioMixerTest, MutedVoiceSilencesRecordedAndTakeVoices) {
    content.voice = writeTrack("voice.pcm", 1, 1);
    CameraTake take;
    // The take covers 0.25 to 0.75 s, output samples 12000 to 36000.
    take.start = 0.25;
    take.length = 0.5;
    take.voice = writeTrack("take-voice.pcm", 1, 1);
    edits.cameraTakes = {take};
    auto both = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(both);
    // Before the take only the recorded voice plays; inside it the take adds on top.
    auto recorded = ProjectAudioMixer::voiceLane(content, edits, 48000);
    ASSERT_TRUE(recorded);
    // Sample 1000 lies before the take and must match exactly.
    EXPECT_EQ(both->first[1000], (*recorded)[1000]);
    // The 300 Hz tone repeats every 160 samples. Sample 20010 is 8010 into the take, 10 past a
    // whole number of periods, where the tone isn't zero; at 20000 it would be, and the take would
    // add nothing to see.
    EXPECT_NE(both->first[20010], (*recorded)[20010]);

    // One mute covers both kinds of voice, and with no other lane sounding there is nothing left
    // to mix.
    edits.audio.voice.isMuted = true;
    EXPECT_FALSE(ProjectAudioMixer::mix(content, edits, 48000));
}

TEST_F(ProjectAudioMixerTest, TapClicksPlayUnlessTheirLaneIsMuted) {
    // A press at 0.2 s and one at 0.6 s inside a slice that hides the pointer.
    edits.slices = {ClipSlice{}, ClipSlice{}};
    // The two slices meet at 0.5 s and together play the full second, so recording times and
    // output times are the same here.
    edits.slices[0].end = 0.5;
    edits.slices[1].start = 0.5;
    edits.slices[1].end = 1;
    edits.slices[1].hidesPointer = true;
    for (double t : {0.1, 0.2, 0.3, 0.5, 0.6, 0.7}) {
        LiveSample sample;
        sample.time = t;
        sample.pointer = Point{0.5, 0.5};
        // Samples without a press stand on both sides of each pressed one, which makes them two
        // separate presses.
        sample.isPressed = t == 0.2 || t == 0.6;
        content.log.samples.push_back(sample);
    }
    edits.audio.clicks.isMuted = false;
    auto mixed = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->first.size(), 48000u);
    EXPECT_EQ(mixed->first, mixed->second);
    // The largest absolute sample from `from` up to but not including `to`.
    auto loudest = [&](size_t from, size_t to) {
        float value = 0;
        for (size_t i = from; i < to; ++i)
            value = std::max(value, std::fabs(mixed->first[i]));
        return value;
    };
    // The press at 0.2 s falls on sample 0.2 x 48000 = 9600, and its click must lie wholly within
    // the next 1440 samples, 30 ms.
    EXPECT_GT(loudest(9600, 9600 + 1440), 0.2f);
    EXPECT_EQ(loudest(0, 9600), 0.0f);
    EXPECT_EQ(loudest(9600 + 1440, 48000), 0.0f);  // the hidden-pointer press is silent

    edits.audio.clicks.volume = 0.5;
    auto quiet = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(quiet);
    // Ten samples into the click, where halving the volume must halve the sample.
    EXPECT_FLOAT_EQ(quiet->first[9610], mixed->first[9610] * 0.5f);

    edits.audio.clicks.volume = -1;  // silent, yet the lane still yields a soundtrack
    auto silent = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(std::all_of(silent->first.begin(), silent->first.end(), [](float s) { return s == 0; }));

    // Muting takes the lane away altogether, unlike a volume of nothing: with no other source the
    // result is empty.
    edits.audio.clicks = AudioLane{1.0, true, false};
    EXPECT_FALSE(ProjectAudioMixer::mix(content, edits, 48000));
    content.audio = writeTrack("audio.pcm", 1, 1);
    auto phoneOnly = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(phoneOnly);
    // The phone lane comes as a left and right pair, while the voice lane is a single channel.
    auto phone = ProjectAudioMixer::phoneLane(content, edits, 48000);
    ASSERT_TRUE(phone);
    EXPECT_EQ(phoneOnly->first, phone->first);  // no click added onto the phone sound
}

// A one-second edit at a speed of 10^12 used to ask for 4·10^15 bytes.
TEST_F(ProjectAudioMixerTest, AnEditBeyondTheLimitsFailsBeforeAskingForMemory) {
    content.audio = writeTrack("audio.pcm", 2, 1);
    content.voice = writeTrack("voice.pcm", 1, 1);
    edits.audio.clicks.isMuted = false;
    // Length and speed cancel out to one second of output, so a check of the output's length alone
    // would let this through.
    edits.slices[0].end = 1e12;
    edits.slices[0].speed = 1e12;
    // Made after the tracks are written, since the stereo track's own 192000 bytes of samples
    // would already break the limit below.
    test::LargestAllocation largest;
    // Caught by hand rather than with EXPECT_THROW, so that the message can be checked; it counts
    // slices from 1.
    try {
        ProjectAudioMixer::mix(content, edits, 48000);
        ADD_FAILURE() << "mixed";
    } catch (const EditLimitError& error) {
        EXPECT_STREQ(error.what(), "slice 1: speed 1e+12 is outside 0.25 to 16");
    }
    // A lane asked for directly must check the limits as well, not rely on the mix having done so.
    EXPECT_THROW(ProjectAudioMixer::phoneLane(content, edits, 48000), EditLimitError);
    EXPECT_GT(largest.bytes(), 0u);  // the probe saw the error text being made
    EXPECT_LT(largest.bytes(), 64u * 1024);
}

TEST_F(ProjectAudioMixerTest, ATrackWithoutAUsableSampleRateIsLeftOut) {
    content.voice = writeTrack("voice.pcm", 1, 1);
    const auto voiceOnly = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(voiceOnly);
    // NaN is false in every ordered comparison, so a test for rates of zero or less would not
    // catch it.
    for (double rate : {0.0, -48000.0, std::nan("")}) {
        content.audio = writeTrack("audio.pcm", 2, 1);
        content.audio->sampleRate = rate;
        EXPECT_FALSE(ProjectAudioMixer::phoneLane(content, edits, 48000)) << rate;
        // Compares the whole result, both channels, so the bad track must leave no trace and must
        // not take the voice down with it.
        EXPECT_EQ(ProjectAudioMixer::mix(content, edits, 48000), voiceOnly) << rate;
    }
}

TEST_F(ProjectAudioMixerTest, LoopingMusicDipsAtSeamsOnly) {
    std::filesystem::create_directories(bundle.musicFolder());
    // The sine source of ffmpeg runs at an eighth of full scale, so a volume of 8 brings it to
    // full.
    test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000:duration=1", "-af", "volume=8",
                  (bundle.musicFolder() / "ABCDEF12-song.wav").string()});
    MusicTrack music;
    music.file = "ABCDEF12-song.wav";
    music.loops = true;
    // With fades and ducking off, the only dips left are those where the song repeats.
    music.fadesIn = music.fadesOut = music.ducks = false;
    edits.audio.music = music;
    // A one-second song under a three-second edit repeats twice, which puts the seams at samples
    // 48000 and 96000.
    edits.slices[0].end = 3;
    auto mixed = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->first.size(), 144000u);
    auto peak = [&](size_t from, size_t to) {
        float value = 0;
        for (size_t i = from; i < to; ++i)
            value = std::max(value, std::fabs(mixed->first[i]));
        return value;
    };
    EXPECT_GT(peak(10000, 20000), 0.3f);
    // Around each seam (48000, 96000) the music fades to silence and back.
    for (size_t seam : {48000u, 96000u})
        EXPECT_LT(peak(seam - 20, seam + 20), 0.1f) << seam;
    EXPECT_GT(peak(143900, 144000), 0.3f);  // no fade at the very end

    // The edit lasts 3 s, so music starting at 10 s is never heard. The lane is still there,
    // though, and gives a soundtrack of zeros, not an empty result.
    music.offset = 10;  // starts after the output ends
    music.loops = false;
    edits.audio.music = music;
    auto late = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(late);
    EXPECT_TRUE(std::all_of(late->first.begin(), late->first.end(), [](float s) { return s == 0; }));
}

}  // namespace
}  // namespace mirovan
