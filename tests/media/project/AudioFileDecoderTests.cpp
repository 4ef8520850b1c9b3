/*
 * Decodes small files, most of them made with ffmpeg in a temporary folder, and checks what
 * AudioFileDecoder gives back: channel count, samples per channel at the requested rate, signal
 * level, and no result for input it refuses. decode yields a list of channels and decodeStereo a
 * pair. A present result may still hold empty channels, so "no samples" and "not decodable" are
 * told apart. Each test asserts that a result is present before it looks inside. Lengths are
 * mostly compared with a tolerance, because encoders and resampling shift them slightly.
 */
#include "media/project/AudioFileDecoder.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/MediaError.h"
#include "media/project/MediaInput.h"

namespace mirovan {
namespace {

using test::ffmpeg;

class AudioFileDecoderTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;

    // The extension of `name` picks the container and codec, since no output format is passed. The
    // generated sine is mono and -ac spreads it, so both channels of a stereo file carry the same
    // tone.
    std::filesystem::path makeTone(const std::string& name, int rate, int channels, double seconds) {
        auto file = folder / name;
        ffmpeg({"-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=" + std::to_string(rate) + ":duration=" + std::to_string(seconds),
                "-ac", std::to_string(channels), file.string()});
        return file;
    }
};

TEST_F(AudioFileDecoderTest, ResamplesStereoFileToRequestedRate) {
    auto file = makeTone("tone.wav", 44100, 2, 1.0);
    auto channels = AudioFileDecoder::decode(file, true, 48000);
    ASSERT_TRUE(channels);
    ASSERT_EQ(channels->size(), 2u);
    // One second is 44100 samples in the file and 48000 after resampling; the margin of 64 is for
    // what the resampler adds or drops at the ends.
    EXPECT_NEAR(static_cast<double>((*channels)[0].size()), 48000.0, 64.0);
    EXPECT_EQ((*channels)[0].size(), (*channels)[1].size());
    // A 440 Hz sine at -? dBFS: the samples carry real signal, within -1...1.
    float peak = 0;
    for (float sample : (*channels)[0])
        peak = std::max(peak, std::fabs(sample));
    // The generated sine is far below full scale, so this floor is low: it only tells a signal
    // from silence.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
}

TEST_F(AudioFileDecoderTest, ChannelCountFollowsRequestAndFile) {
    auto stereo = makeTone("stereo.m4a", 48000, 2, 0.5);
    auto mono = makeTone("mono.mp3", 48000, 1, 0.5);

    // Half a second at 8000 Hz is 4000 samples. An AAC frame of 1024 samples at 48 kHz becomes
    // about 171 here, so the margin of 600 covers some three frames of padding.
    auto down = AudioFileDecoder::decode(stereo, false, 8000);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->size(), 1u);
    EXPECT_NEAR(static_cast<double>((*down)[0].size()), 4000.0, 600.0);  // encoder padding

    // Asking for stereo sets an upper limit, not a demand: a mono file keeps its single channel.
    // decodeStereo below does fill both sides, with equal samples.
    auto monoAsStereo = AudioFileDecoder::decode(mono, true, 48000);
    ASSERT_TRUE(monoAsStereo);
    EXPECT_EQ(monoAsStereo->size(), 1u);

    auto pair = AudioFileDecoder::decodeStereo(mono, 48000);
    ASSERT_TRUE(pair);
    EXPECT_FALSE(pair->first.empty());
    EXPECT_EQ(pair->first, pair->second);
}

TEST_F(AudioFileDecoderTest, FileWithoutSamplesGivesEmptyChannels) {
    // A valid WAV header announcing zero bytes of 16-bit stereo PCM.
    auto file = folder / "empty.wav";
    std::ofstream out(file, std::ios::binary);
    // The integers go out in the host's byte order, which matches WAV only on a little-endian
    // machine.
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size of 36 counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8
    // of the data chunk's header.
    out.write("RIFF", 4); put32(36); out.write("WAVE", 4);
    // Two channels of 16 bits make 4 bytes per sample frame, hence 48000 * 4 bytes per second and
    // a block size of 4.
    out.write("fmt ", 4); put32(16); put16(1); put16(2); put32(48000); put32(48000 * 4); put16(4); put16(16);
    out.write("data", 4); put32(0);
    // Closing flushes the header to disk; the decoder would otherwise find an empty file.
    out.close();

    auto channels = AudioFileDecoder::decode(file, true, 48000);
    ASSERT_TRUE(channels);
    ASSERT_EQ(channels->size(), 2u);
    EXPECT_TRUE((*channels)[0].empty());
    auto pair = AudioFileDecoder::decodeStereo(file, 48000);
    ASSERT_TRUE(pair);
    EXPECT_TRUE(pair->first.empty());
    EXPECT_TRUE(pair->second.empty());
}

TEST_F(AudioFileDecoderTest, MissingOrNonAudioFileGivesNothing) {
    EXPECT_FALSE(AudioFileDecoder::decode(folder / "missing.mp3", true, 48000));
    auto text = folder / "notes.mp3";
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // decode runs. The .mp3 name must not be enough to make it count as audio.
    std::ofstream(text) << "this is not audio at all, just words\n";
    EXPECT_FALSE(AudioFileDecoder::decode(text, true, 48000));
    EXPECT_FALSE(AudioFileDecoder::decodeStereo(text, 48000));
    // A movie without sound has no audio stream to decode.
    auto silentMovie = folder / "silent.mp4";
    test::makeMovie(silentMovie, 0.2, 10, "libx264", false);
    EXPECT_FALSE(AudioFileDecoder::decode(silentMovie, true, 48000));
}

TEST_F(AudioFileDecoderTest, AFileLargerThanAnySongIsRefusedBeforeFFmpegReadsIt) {
    // Sparse: two gibibytes of zeros that FFmpeg would otherwise search through for a frame.
    auto huge = folder / "huge.mp3";
    std::ofstream(huge) << "";
    // truncate extends the empty file to 2147483648 bytes. The shift is done in off_t because the
    // value does not fit a 32-bit int.
    ASSERT_EQ(::truncate(huge.c_str(), off_t{2} << 30), 0);
    EXPECT_FALSE(AudioFileDecoder::decode(huge, true, 48000));
    try {
        // decode only returns nothing, so the file is opened directly with the same limit to see
        // the reason given.
        MediaInput input(huge, AudioFileDecoder::kFileSizeLimit);
        ADD_FAILURE() << "opened a file over the limit";
    } catch (const MediaError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read " + huge.string() + ": it is 2 GiB, more than the 1 GiB such a file may be.");
    }
}

// Files whose frames change their channel count or rate midway, made by joining two
// encoded streams: each frame is read as what it is.
TEST_F(AudioFileDecoderTest, FramesThatChangeChannelsOrRateMidwayPlayAtTheirOwnSpeed) {
    struct Part {
        int rate;
        int channels;
    };
    struct Case {
        const char* extension;
        Part first;
        Part second;
    };
    const Case cases[] = {
        {"mp3", {44100, 2}, {44100, 1}},  // stereo, then mono
        {"mp3", {44100, 2}, {48000, 1}},  // and a new rate
        {"mp3", {22050, 1}, {48000, 2}},
        {"aac", {48000, 1}, {44100, 2}},  // ADTS frames
    };
    for (const Case& c : cases) {
        std::string joined;
        // Both pieces use the same file name, so each one is read into `joined` before the next is
        // made. Plain concatenation works because MP3 and ADTS frames each carry their own header.
        for (const Part& part : {c.first, c.second}) {
            const auto piece = makeTone("part." + std::string(c.extension), part.rate, part.channels, 3.0);
            std::ifstream in(piece, std::ios::binary);
            joined.append(std::istreambuf_iterator<char>(in), {});
        }
        const auto file = folder / ("joined." + std::string(c.extension));
        std::ofstream(file, std::ios::binary) << joined;
        const std::string name = std::to_string(c.first.rate) + "/" + std::to_string(c.first.channels) + " then " +
                                 std::to_string(c.second.rate) + "/" + std::to_string(c.second.channels) + " " +
                                 c.extension;

        for (bool stereo : {true, false}) {
            // A 44100 Hz part taken for 48000 Hz would give 132300 samples instead of 144000. That
            // is 11700 short, more than the 8640 allowed below, so a missed rate change fails the
            // test.
            auto channels = AudioFileDecoder::decode(file, stereo, 48000);
            ASSERT_TRUE(channels) << name;
            // The first part decides the channel count for the whole file: 22050/1 followed by
            // 48000/2 stays at one channel even when stereo is requested.
            ASSERT_EQ(channels->size(), stereo && c.first.channels > 1 ? 2u : 1u) << name;
            // Six seconds of sound at 48 kHz, give or take the encoders' padding.
            EXPECT_NEAR(static_cast<double>(channels->front().size()), 6 * 48000, 0.03 * 6 * 48000) << name;
            // The tone sounds in both halves.
            for (size_t at : {48000u, 4u * 48000}) {
                // The windows start at 1 s and 4 s, well inside each part. Their 4800 samples last
                // a tenth of a second, 44 periods of the tone, so the peak is certain to fall
                // within them.
                float peak = 0;
                for (size_t i = at; i < at + 4800 && i < channels->front().size(); ++i)
                    peak = std::max(peak, std::fabs(channels->front()[i]));
                EXPECT_GT(peak, 0.05f) << name << " at " << at;
            }
        }
    }
}

// A song longer than asked for is read only as far as asked.
TEST_F(AudioFileDecoderTest, AWholeDecodeStopsAtItsBound) {
    auto file = makeTone("long.flac", 48000, 2, 20);
    // The last argument bounds each channel: 48000 of the file's 960000 samples. The sizes are
    // compared exactly, so the cut may not fall on the end of a FLAC block instead.
    auto channels = AudioFileDecoder::decode(file, true, 48000, 48000);
    ASSERT_TRUE(channels);
    EXPECT_EQ((*channels)[0].size(), 48000u);
    EXPECT_EQ((*channels)[1].size(), 48000u);
}

}  // namespace
}  // namespace mirovan
