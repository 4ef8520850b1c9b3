/*
 * Checks the audio and camera parts of a project: how they are read from JSON with defaults, which
 * values are refused, and the sample arithmetic behind waveforms, voice enhancement, fades and
 * ducking. The signal tests build short buffers whose result can be worked out by hand, then look
 * at the samples where the behaviour changes. Fades and ducking change the buffer they are given,
 * so later checks in a test see the effect of earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/project/DocumentDecoding.h"
#include "model/project/audio/AudioMix.h"
#include "model/project/audio/Waveform.h"
#include "model/project/edit/CameraTake.h"

namespace mirovan {
namespace {

TEST(AudioMixCodingTest, MissingLanesDefaultWithClicksMuted) {
    auto mix = decodeJson<AudioMix>(parseJson("{}"));
    EXPECT_EQ(mix, AudioMix{});
    EXPECT_TRUE(mix.clicks.isMuted);
    EXPECT_FALSE(mix.phone.isMuted);
    EXPECT_EQ(writeJson(encodeJson(mix)),
              R"({"clicks":{"enhances":false,"isMuted":true,"volume":1},"phone":{"enhances":false,"isMuted":false,"volume":1},)"
              R"("voice":{"enhances":false,"isMuted":false,"volume":1}})");
    // Muted clicks are the default of a missing lane, not of the lane's own mute member. A clicks
    // lane that is present without `isMuted` is therefore heard.
    auto halfClicks = decodeJson<AudioMix>(parseJson(R"({"clicks":{"volume":0.5}})"));
    EXPECT_FALSE(halfClicks.clicks.isMuted);
    EXPECT_EQ(halfClicks.clicks.volume, 0.5);
    // A music entry without its file fails the whole mix instead of being dropped.
    EXPECT_THROW(decodeJson<AudioMix>(parseJson(R"({"music":{"title":"no file"}})")), JsonDecodeError);
}

TEST(MusicTrackTest, OnlyFileIsRequired) {
    auto track = decodeJson<MusicTrack>(parseJson(R"({"file":"1A2B3C4D-song.m4a"})"));
    // Without a title the whole file name is shown, including the characters in front of the
    // song's name.
    EXPECT_EQ(track.title, "1A2B3C4D-song.m4a");
    EXPECT_EQ(track.volume, 0.5);
    EXPECT_TRUE(track.fadesIn && track.fadesOut && track.ducks);
    EXPECT_FALSE(track.loops);
    EXPECT_EQ(decodeJson<MusicTrack>(encodeJson(track)), track);
}

// Names stored in documents are looked up inside the bundle: anything that could reach
// outside the folder is refused when the document is read.
TEST(DocumentFileNameTest, OnlyPlainFileNamesAreAccepted) {
    // "music/../../x" begins inside a folder and still climbs out, so looking at the start of the
    // name would not be enough.
    for (const char* bad : {"", ".", "..", "../meta.json", "/etc/passwd", "music/../../x", "../../../etc/passwd"}) {
        EXPECT_THROW(decodeJson<MusicTrack>(Json{{"file", bad}}), JsonDecodeError) << bad;
        EXPECT_THROW(decodeJson<VideoSegment>(Json{{"file", bad}, {"start", 0}, {"end", 1}, {"width", 2}, {"height", 2}}),
                     JsonDecodeError)
            << bad;
        // 0 frames is a valid count here, so an empty recording is not what makes this throw.
        EXPECT_THROW(decodeJson<AudioTrackInfo>(
                         Json{{"file", bad}, {"start", 0}, {"sampleRate", 48000}, {"channels", 1}, {"frames", 0}}),
                     JsonDecodeError)
            << bad;
    }
    // The accepted segment shows that a name with a dash and one dot is fine and that `end` may be
    // a fraction, unlike the width in the next check.
    EXPECT_EQ(decodeJson<VideoSegment>(parseJson(R"({"file":"segment-001.mp4","start":0,"end":1.5,"width":886,"height":1920})")),
              (VideoSegment{"segment-001.mp4", 0, 1.5, 886, 1920}));
    EXPECT_THROW(decodeJson<VideoSegment>(parseJson(R"({"file":"a.mp4","start":0,"end":1,"width":1.5,"height":2})")),
                 JsonDecodeError);
}

// A backslash is an ordinary character in a Linux file name.
TEST(DocumentFileNameTest, ABackslashIsPartOfAPlainName) {
    EXPECT_TRUE(isPlainFileName("AC\\DC - Thunder.mp3"));
    EXPECT_EQ(decodeJson<MusicTrack>(Json{{"file", "AC\\DC - Thunder.mp3"}}).file, "AC\\DC - Thunder.mp3");
    // The embedded zero character would cut the name short in calls that take C strings, so such a
    // name is not plain. The explicit 3 keeps it in the view.
    EXPECT_FALSE(isPlainFileName(std::string_view("a\0b", 3)));
}

TEST(DocumentValuesTest, NonsenseLengthsAndRatesAreRefused) {
    const Json track = parseJson(R"({"file":"voice.pcm","start":0,"sampleRate":48000,"channels":1,"frames":10})");
    const Json segment = parseJson(R"({"file":"segment-001.mp4","start":2,"end":3,"width":886,"height":1920})");
    const Json take = parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":0,"length":2,"duration":2,
                                    "video":[]})");
    // `document` must point at one of the three locals above, because the decoder is picked by
    // comparing addresses, not contents.
    struct Case {
        const Json* document;
        Json change;
        const char* reason;
    };
    const Case cases[] = {
        {&track, {{"sampleRate", 0}}, "expected a sample rate above 0"},
        {&track, {{"sampleRate", -48000}}, "expected a sample rate above 0"},
        {&track, {{"channels", -1}}, "expected a channel count of at least 0"},
        {&track, {{"frames", -1}}, "expected a frame count of at least 0"},
        {&segment, {{"end", 1}}, "the segment ends before it starts"},
        {&segment, {{"width", -886}}, "expected a picture size of at least 0"},
        {&take, {{"length", -1}}, "expected a number of at least 0"},
        {&take, {{"duration", -0.5}}, "expected a number of at least 0"},
    };
    // Zero and negative rates are both tried, as the rate must be above 0, while channels, frames
    // and sizes may be 0 and fail from -1 down.
    for (const auto& test : cases) {
        Json json = *test.document;
        // Overwrites the one changed member in a copy, so no case sees the change of another.
        json.update(test.change);
        try {
            if (test.document == &track)
                decodeJson<AudioTrackInfo>(json);
            else if (test.document == &segment)
                decodeJson<VideoSegment>(json);
            else
                decodeJson<CameraTake>(json);
            // The dumped document shows which change was let through.
            ADD_FAILURE() << json.dump();
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.reason(), test.reason) << json.dump();
            // The path names the changed member, so a maintainer who renames a JSON key has to
            // change it in the base document and the case together.
            EXPECT_EQ(error.path(), test.change.begin().key());
        }
    }
    // A track of 0 channels is read as one channel, as the reader promises.
    Json noChannels = track;
    noChannels["channels"] = 0;
    EXPECT_EQ(decodeJson<AudioTrackInfo>(noChannels).usableChannels(), 1);
}

TEST(AudioTrackInfoTest, ReaderTrustsNeitherFramesNorChannelsAlone) {
    AudioTrackInfo info{"voice.pcm", 0, 48000, 0, 1000};
    EXPECT_EQ(info.usableChannels(), 1);
    // A sample takes two bytes, so 600 bytes of one channel hold 300 frames, fewer than the 1000
    // that are declared.
    EXPECT_EQ(info.readableFrames(600), 300);
    info.channels = 2;
    // With two channels a frame is four bytes and the data would hold 250000 frames, so now the
    // declared 1000 is the limit.
    EXPECT_EQ(info.readableFrames(1'000'000), 1000);
    info.frames = -5;
    // A negative count, set directly here because the decoder refuses it, gives 0 frames to read.
    EXPECT_EQ(info.readableFrames(1'000'000), 0);
}

TEST(CameraTakeTest, CodingDefaultsAndLookup) {
    auto take = decodeJson<CameraTake>(parseJson(
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":2,"length":3,"duration":4,"video":[]})"));
    EXPECT_EQ(take.offset, 0);
    EXPECT_EQ(take.voice, std::nullopt);
    Json written = encodeJson(take);
    // The defaults of `offset` and `moves` are written out, whereas a missing voice leaves no key
    // at all.
    EXPECT_EQ(written["offset"], 0);
    EXPECT_EQ(written["moves"], Json::array());
    EXPECT_FALSE(written.contains("voice"));
    // Unlike those members, `duration` has no default, and leaving it out is an error.
    written.erase("duration");
    EXPECT_THROW(decodeJson<CameraTake>(written), JsonDecodeError);

    CameraTake first = take, second = take, empty = take;
    // The copies share one id, so the second needs its own for the lookups to tell them apart.
    second.id = Uuid::random();
    second.start = 4;
    empty.length = 0;
    std::vector<CameraTake> takes{first, second};
    // The first take covers 2 to 5 and the second 4 to 7. At 4.5 both fit and the second wins.
    EXPECT_EQ(CameraTake::takeAt(takes, 4.5)->id, second.id);
    EXPECT_EQ(CameraTake::takeAt(takes, 2)->id, first.id);
    // The start belongs to a take but the end does not, so 7 finds nothing and a take of length 0
    // is never found.
    EXPECT_EQ(CameraTake::takeAt(takes, 7), std::nullopt);
    EXPECT_EQ(CameraTake::takeAt({empty}, 2), std::nullopt);
}

TEST(WaveformTest, PeakOfBucketsTouchedByARange) {
    // Starts at 0 with 10 buckets per second, so each covers 0.1 seconds and the data ends at 0.5.
    Waveform waveform{0, 10, {0.1f, 0.2f, 0.3f, 0.4f, 0.05f}};
    // The range touches the buckets from 0.2 and from 0.3, and the larger peak counts. The empty
    // range in the next check still reads the bucket it lies in.
    EXPECT_EQ(waveform.peak(0.25, 0.31), 0.4f);
    EXPECT_EQ(waveform.peak(0.25, 0.25), 0.3f);
    EXPECT_EQ(waveform.peak(-2, -1), 0.0f);
    EXPECT_EQ(waveform.peak(0.6, 0.9), 0.0f);
    EXPECT_EQ(waveform.peak(-1e300, 1e300), 0.4f);  // huge ranges saturate instead of overflowing
    // Peaks this faint are left alone, so near silence is not blown up to full height. Otherwise
    // the largest becomes 1: 0.2 / 0.4 is 0.5.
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
    // A jump of 1 comes through slightly reduced and then dies away while the signal stays at 1,
    // which is why the last sample is lower.
    EXPECT_NEAR(stepped[50], 0.98964, 1e-4);
    EXPECT_LT(stepped[99], stepped[50]);

    // 9 quiet windows and one loud one: the loud one passes, the quiet ones glide down.
    std::vector<float> signal(9600, 0.001f);
    // 9600 samples are ten windows of 960, or 20 milliseconds each at 48000, and the loud one
    // starts at 9 * 960 = 8640. Switching the sign keeps its average at 0.
    for (std::size_t i = 8640; i < signal.size(); ++i)
        signal[i] = (i % 2 ? 0.5f : -0.5f);
    auto gated = noiseGate(signal, 48000);
    // Checked on the last quiet sample, where the gain has had nine windows to come down.
    EXPECT_LT(gated[8639] / signal[8639], 0.2f);
    EXPECT_GT(std::fabs(gated.back()), 0.4f);  // the gain glides back up toward 1

    std::vector<float> silence(2000, 0.001f);
    // A signal this quiet is returned unchanged, so background noise is not raised.
    EXPECT_EQ(blockLevels(silence), silence);
    std::vector<float> loud(960, 0.2f);
    loud[0] = 0.99f;
    auto levelled = blockLevels(loud);
    // The gain is 0.1 over the block's root mean square: one sample of 0.99 and 959 of 0.2 give
    // about 0.202, so the gain is about 0.49.
    EXPECT_NEAR(levelled[1] / loud[1], 0.1 / std::sqrt((0.99 * 0.99 + 959 * 0.04) / 960), 1e-4);
}

TEST(MusicTrackTest, FadesAndDucking) {
    std::vector<float> song(100, 1.0f);
    // At 1000 samples per second a full second does not fit into the 50 samples from 10 to 60, so
    // the fade takes the whole span. Sample 35 is halfway, at 25 / 50, and sample 60 lies just
    // outside and is untouched.
    MusicTrack::applyFades(song, 10, 60, true, false, 1000);  // span shorter than a second
    EXPECT_EQ(song[10], 0.0f);
    EXPECT_FLOAT_EQ(song[35], 0.5f);
    EXPECT_EQ(song[60], 1.0f);
    MusicTrack::applyFades(song, 0, 100, false, true, 1000);
    // The last sample before the end is fully silent, so the song does not stop with a click.
    EXPECT_EQ(song[99], 0.0f);

    std::vector<float> music(2000, 1.0f);
    // A voice at 0.04 is too quiet to count as speech, so the music must come back exactly as it
    // was.
    MusicTrack::duck(music, std::vector<float>(2000, 0.04f), 1000);
    EXPECT_EQ(music, std::vector<float>(2000, 1.0f));

    // The voice covers the first 200 samples of music that is 2000 long. The music after its end
    // is treated as having no voice over it, which gives the level time to return.
    std::vector<float> voice(200, 0.5f);
    MusicTrack::duck(music, voice, 1000);
    // Sample 199 is the last one under the voice, where the lowering has had 0.2 seconds to take
    // hold.
    EXPECT_LT(music[199], 0.4f);
    EXPECT_GT(music[1999], 0.9f);  // recovered after the hold once the voice ended
}

}  // namespace
}  // namespace mirovan
