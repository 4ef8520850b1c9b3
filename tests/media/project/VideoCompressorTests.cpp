/*
 * Checks how a video is compressed towards a target: first the arithmetic of the plan, which needs
 * no file, then whole compressions of small clips made with ffmpeg. The fixture gives each test
 * its own temporary folder; makeSource writes a clip there, compress puts its copy beside it, and
 * the tests probe, decode or read that copy. Copies stay in the folder until the test ends, so the
 * order of the compress calls decides the numbers in their names.
 */
#include "media/project/VideoCompressor.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/scene/RecordingError.h"
#include "platform/core/Task.h"

namespace mirovan {
namespace {

using Facts = VideoCompressor::SourceFacts;

TEST(VideoCompressorPlan, FollowsTheTarget) {
    struct Case {
        const char* name;
        Facts facts;
        CompressionTarget target;
        int width, height;
        double bitRate;
    };
    // Sharing allows 0.05 bits per pixel: 1080 × 1920 × 60 × 0.05 = 6,220,800 bit/s, unless the
    // source has less. A limit spends 92 % of its bits over the duration and sets 160 kbit/s aside
    // for sound: 25 MB over 60 s gives 184e6 / 60 − 160,000, about 2,906,667 bit/s. Over 3600 s
    // the same sum is negative, so the floor of 400,000 applies.
    const Case cases[] = {
        {"half keeps the size", {1080, 1920, 30, 12e6, 10}, CompressionTarget::half(), 1080, 1920, 6e6},
        {"sharing scales 4K portrait", {2160, 3840, 60, 20e6, 10}, CompressionTarget::sharing(), 1080, 1920, 6'220'800},
        {"sharing keeps a lower source rate", {1080, 1920, 60, 3e6, 10}, CompressionTarget::sharing(), 1080, 1920, 3e6},
        {"limit 25 MB for a minute", {1080, 1920, 30, 20e6, 60}, CompressionTarget::limit(25), 1080, 1920,
         25 * 8e6 * 0.92 / 60 - 160'000},
        {"limit never below 400 kbit/s", {1080, 1920, 30, 20e6, 3600}, CompressionTarget::limit(25), 1080, 1920, 400'000},
        {"limit treats short durations as 0.1 s", {720, 1280, 30, 1e9, 0.01}, CompressionTarget::limit(1), 720, 1280,
         8e6 * 0.92 / 0.1 - 160'000},
        {"limit scales when bits per pixel are scarce", {2160, 3840, 60, 50e6, 60}, CompressionTarget::limit(10), 1080,
         1920, 10 * 8e6 * 0.92 / 60 - 160'000},
        {"a short side of 1080 is never scaled", {1080, 1920, 60, 50e6, 600}, CompressionTarget::limit(10), 1080, 1920,
         400'000},
    };
    for (const Case& c : cases) {
        auto plan = VideoCompressor::plan(c.facts, c.target);
        EXPECT_EQ(plan.width, c.width) << c.name;
        EXPECT_EQ(plan.height, c.height) << c.name;
        EXPECT_NEAR(plan.bitRate, c.bitRate, 1.0) << c.name;
        EXPECT_EQ(plan.attempt, 1) << c.name;
    }
    // The long side follows the ratio and comes out even: 2000 × 1080 / 1081 is about 1998.2 and
    // becomes 1998, whichever side is the short one.
    EXPECT_EQ(VideoCompressor::scaledToShortSide1080(1081, 2000), std::make_pair(1080, 1998));
    EXPECT_EQ(VideoCompressor::scaledToShortSide1080(2000, 1081), std::make_pair(1998, 1080));
}

class VideoCompressorTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;

    // A busy picture at a high rate, so that it is well above the limits used here.
    std::filesystem::path makeSource(const std::string& name, double seconds, int fps, bool withAudio) {
        auto file = folder / name;
        // ffmpeg applies options to the file named after them, so both inputs have to be listed
        // before the encoder settings, and the output path comes last.
        std::vector<std::string> arguments{"-f", "lavfi", "-i",
                                           "testsrc2=size=320x640:rate=" + std::to_string(fps) +
                                               ":duration=" + std::to_string(seconds)};
        if (withAudio)
            arguments.insert(arguments.end(), {"-f", "lavfi", "-i", "sine=duration=" + std::to_string(seconds)});
        arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-b:v", "3M", "-pix_fmt",
                                           "yuv420p"});
        if (withAudio)
            arguments.insert(arguments.end(), {"-c:a", "aac", "-b:a", "128k"});
        arguments.push_back(file.string());
        test::ffmpeg(arguments);
        return file;
    }

    static std::string bytesOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(VideoCompressorTest, TenSecondsUnderTwoMegabytesOrAnHonestFailure) {
    // Ten frames a second keep the source above the limit at a third of the encoding.
    auto source = makeSource("clip.mp4", 10, 10, true);
    // A source already below 2 MB would let the size check on the copy pass without showing that
    // anything shrank.
    ASSERT_GT(std::filesystem::file_size(source), 2'000'000u);

    // The plan's sum for this limit is 2 × 8e6 × 0.92 / 10 − 160,000 = 1,312,000 bit/s, under half
    // of the 3 Mbit/s asked for the source.
    const std::filesystem::path output = VideoCompressor::compress(source, CompressionTarget::limit(2));
    EXPECT_EQ(output, folder / "clip compressed.mp4");
    EXPECT_LE(std::filesystem::file_size(output), 2'000'000u);

    auto info = test::probe(output);
    ASSERT_EQ(info["streams"].size(), 2u);
    const auto& video = info["streams"][0];
    EXPECT_EQ(video["codec_name"], "hevc");
    EXPECT_EQ(video["codec_tag_string"], "hvc1");
    EXPECT_EQ(video["profile"], "Main 10");
    EXPECT_EQ(video["pix_fmt"], "yuv420p10le");
    EXPECT_EQ(video["width"], 320);
    EXPECT_EQ(video["height"], 640);
    EXPECT_EQ(video["color_primaries"], "bt709");
    EXPECT_EQ(video["color_space"], "bt709");
    const auto& audio = info["streams"][1];
    EXPECT_EQ(audio["codec_name"], "aac");
    EXPECT_EQ(audio["sample_rate"], "48000");
    EXPECT_EQ(audio["channels"], 2);
    EXPECT_EQ(test::decodeErrors(output), "");
    // Index first, for playback while downloading.
    const std::string bytes = bytesOf(output);
    // A name that isn't found gives npos, the largest value, so a copy without "moov" fails here
    // too.
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    auto keys = test::keyFrameTimes(output);
    EXPECT_EQ(VideoCompressor::limitNote(output, CompressionTarget::limit(2)), "");
    // The end of the clip is added as if it were a key frame, so that the stretch after the last
    // real one is held to 2 s as well. The extra millisecond allows for rounded timestamps.
    keys.push_back(10.0);
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LE(keys[i] - keys[i - 1], 2.0 + 1e-3);

    // A second compression while the first copy exists gets the next number.
    auto second = VideoCompressor::compress(source, CompressionTarget::half());
    EXPECT_EQ(second, folder / "clip compressed 2.mp4");
    EXPECT_EQ(VideoCompressor::compressedURL(source), folder / "clip compressed 3.mp4");
}

TEST_F(VideoCompressorTest, ThirdPassStillTooLargeIsKeptAndItsSizeTold) {
    // 30 s at the 400 kbit/s floor plus 160 kbit/s of sound cannot fit in 1 MB; two frames
    // a second are enough for that and quick to encode three times.
    auto source = makeSource("long.mp4", 30, 2, true);
    // The limit alone would leave 8e6 × 0.92 / 30 − 160,000, about 85,333 bit/s, so the floor
    // takes over: 560 kbit/s over 30 s is about 2.1 MB. The call returns this copy instead of
    // throwing.
    const std::filesystem::path output = VideoCompressor::compress(source, CompressionTarget::limit(1));
    EXPECT_EQ(output, folder / "long compressed.mp4");
    const auto bytes = std::filesystem::file_size(output);
    EXPECT_GT(bytes, 1'000'000u);
    EXPECT_EQ(test::decodeErrors(output), "");
    // The note counts a megabyte as 1e6 bytes and is worded from the size on disk. Half sets no
    // size to stay under, so it gets no note.
    EXPECT_EQ(VideoCompressor::limitNote(output, CompressionTarget::limit(1)),
              fmt::format("Couldn't compress the video below 1 MB: this copy is {:.1f} MB.", bytes / 1e6));
    EXPECT_EQ(VideoCompressor::limitNote(output, CompressionTarget::half()), "");
}

TEST_F(VideoCompressorTest, SilentSourceGivesSilentCopy) {
    auto source = makeSource("silent.mov", 1, 10, false);
    auto output = VideoCompressor::compress(source, CompressionTarget::sharing());
    auto info = test::probe(output);
    ASSERT_EQ(info["streams"].size(), 1u);
    EXPECT_EQ(info["streams"][0]["codec_name"], "hevc");
}

TEST_F(VideoCompressorTest, RefusesSoundOnlyAndStopsWhenCancelled) {
    auto sound = folder / "sound.m4a";
    test::ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", "-c:a", "aac", sound.string()});
    try {
        // FAIL ends the test if nothing is thrown. An exception of another type isn't caught here
        // and fails the test as well.
        VideoCompressor::compress(sound, CompressionTarget::half());
        FAIL() << "a file without video must be refused";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.kind(), RecordingError::Kind::nothingToRecord);
    }

    auto source = makeSource("clip.mp4", 1, 10, true);
    std::stop_source stop;
    // Stopping before the call makes the outcome independent of how fast the encoder is.
    stop.request_stop();
    EXPECT_THROW(VideoCompressor::compress(source, CompressionTarget::half(), stop.get_token()), CancelledError);
}

}  // namespace
}  // namespace mirovan
