/*
 * Writes short movies through MovieWriter and inspects the results with ffprobe, ffmpeg and direct
 * byte reads. The normal order is to construct the writer, add an audio input if sound is wanted,
 * start, append pictures and audio, and finish; each picture is converted into an encoder frame
 * before it is appended. Several tests leave that order or break a precondition to pin down which
 * error comes and what remains on disk. Bit rates, key frame intervals and thread bounds are
 * checked through functions that need no file.
 */
#include "media/project/MovieWriter.h"

#include <cmath>
#include <fstream>
#include <sched.h>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/MediaError.h"
#include "media/project/VideoEncoding.h"
#include "media/scene/RecordingError.h"

namespace mirovan {
namespace {

TEST(MovieWriterSettings, BitRateHasFloorAndNoCeiling) {
    struct Case { int width, height; RecordingFormat format; int fps; double expected; };
    // H.264 gets 0.2 bits per pixel and HEVC 0.12. The first case would come to 3,317,760, so the
    // floor of 8,000,000 applies; the second is 3840 × 2160 × 60 × 0.2; the third reaches
    // 119,439,360 and is not capped.
    for (const Case& c : {Case{1280, 720, RecordingFormat::hevc, 30, 8'000'000.0},
                          Case{3840, 2160, RecordingFormat::h264, 60, 99'532'800.0},
                          Case{2160, 3840, RecordingFormat::hevc, 120, 2160.0 * 3840 * 120 * 0.12}}) {
        EXPECT_DOUBLE_EQ(MovieWriter::averageBitRate(c.width, c.height, c.format, c.fps), c.expected);
    }
    // The interval is two seconds' worth of frames, the same limit the format test measures in the
    // written file.
    EXPECT_EQ(MovieWriter::maxKeyFrameInterval(30), 60);
    EXPECT_EQ(MovieWriter::maxKeyFrameInterval(60), 120);
}

// A picture written as the exporter writes one: converted into an encoder frame (with
// appended.
void appendPicture(MovieWriter& writer, const QImage& picture, int64_t frameIndex) {
    FramePtr frame = writer.makeEncoderFrame();
    writer.convert(picture, *frame);
    // The index counts frames at the writer's rate: index 34 at 10 fps is shown at 3.4 s.
    writer.appendFrame(*frame, frameIndex);
}

QImage blackPicture(const MovieWriter& writer, int width, int height) {
    // A new QImage has uninitialised pixels, so the fill is needed for the same picture each time.
    QImage picture(width, height, writer.sourceImageFormat());
    picture.fill(Qt::black);
    return picture;
}

std::vector<float> sine(size_t count, double frequency) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / 48000));
    return samples;
}

struct FormatCase {
    RecordingFormat format;
    const char* file;
    const char* codec;
    const char* pixelFormat;
    int redLuma;          // expected Y of pure red in the codec's bit depth
    int bytesPerSample;   // of the decoded luma plane
};

class MovieWriterFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    test::TemporaryFolder folder;
};

// Writes 3.5 s of pure red at 10 fps with a tone, then checks the file with ffprobe
// and ffmpeg.
TEST_P(MovieWriterFormat, WritesTaggedMovieThatDecodesCleanly) {
    const FormatCase& c = GetParam();
    const auto file = folder / c.file;
    // 35 frames at 10 fps outlast the two-second key frame interval of 20 frames, so the file must
    // hold a key frame after the first.
    constexpr int kWidth = 320, kHeight = 640, kFps = 10, kFrames = 35;
    {
        MovieWriter writer(file, kWidth, kHeight, c.format, kFps, false);
        // The track is added before start because a muxer fixes its streams when it writes the
        // header.
        writer.addAudioInput();
        ASSERT_TRUE(writer.hasAudioInput());
        writer.start();
        QImage frame = blackPicture(writer, kWidth, kHeight);
        frame.fill(QColor(255, 0, 0));
        // 48000 * 35 / 10 gives 168000 samples, exactly as long as the pictures.
        const auto left = sine(48000 * kFrames / kFps, 440);
        const auto right = sine(left.size(), 660);
        for (int i = 0; i < kFrames; ++i) {
            appendPicture(writer, frame, i);
            // Audio up to the end of this frame, in chunks of at most 4800 samples.
            int64_t from = int64_t(i) * 48000 / kFps, to = int64_t(i + 1) * 48000 / kFps;
            // At 10 fps a frame spans 4800 samples, so this runs once per frame; a lower rate
            // would need more chunks. The end for one frame is the start for the next, so no
            // sample is skipped or repeated.
            for (int64_t at = from; at < to; at += 4800)
                writer.appendAudio(left, right, at, std::min(to, at + 4800));
        }
        writer.finishAudioInput();
        writer.finishVideoInput();
        writer.finish();  // inputs already finished: only completes the file
        EXPECT_EQ(writer.status(), MovieWriter::Status::completed);
    }

    auto info = test::probe(file);
    ASSERT_EQ(info["streams"].size(), 2u) << info.dump();
    const auto& video = info["streams"][0];
    EXPECT_EQ(video["codec_name"], c.codec);
    EXPECT_EQ(video["pix_fmt"], c.pixelFormat);
    EXPECT_EQ(video["width"], kWidth);
    EXPECT_EQ(video["height"], kHeight);
    // ffprobe's JSON gives this count as a string, unlike the width and height.
    EXPECT_EQ(video["nb_frames"], std::to_string(kFrames));
    EXPECT_EQ(video["color_primaries"], "bt709");
    EXPECT_EQ(video["color_transfer"], "bt709");
    EXPECT_EQ(video["color_space"], "bt709");
    EXPECT_EQ(video["color_range"], "tv");
    if (c.format == RecordingFormat::hevc) {
        // QuickTime expects HEVC under the tag hvc1, while libavformat would choose hev1 by
        // default.
        EXPECT_EQ(video["codec_tag_string"], "hvc1");
        EXPECT_EQ(video["profile"], "Main 10");
        EXPECT_EQ(info["format"]["format_name"].get<std::string>().substr(0, 3), "mov");
    }
    const auto& audio = info["streams"][1];
    EXPECT_EQ(audio["codec_name"], "aac");
    EXPECT_EQ(audio["sample_rate"], "48000");
    EXPECT_EQ(audio["channels"], 2);
    // The margin of 0.05 s is 2400 samples, a little over two AAC frames of 1024.
    EXPECT_NEAR(std::stod(audio["duration"].get<std::string>()), 3.5, 0.05);

    auto keys = test::keyFrameTimes(file);
    ASSERT_FALSE(keys.empty());
    EXPECT_DOUBLE_EQ(keys.front(), 0.0);
    // The end of the movie is added as a last entry, so the stretch after the final key frame is
    // measured too: keys at 0 and 2 s give gaps of 2 and 1.5 s.
    keys.push_back(3.5);
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LE(keys[i] - keys[i - 1], 2.0 + 1e-6);

    EXPECT_EQ(test::decodeErrors(file), "");

    // Rec. 709 conversion, not only tagging: red has Y = 16 + 219 x 0.2126 = 62.6 in
    // 8 bits (BT.601 would give 81), 64 + 876 x 0.2126 = 250.2 in 10 bits.
    auto raw = folder / "first.yuv";
    test::ffmpeg({"-i", file.string(), "-frames:v", "1", "-f", "rawvideo", raw.string()});
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), size_t(kWidth * kHeight * c.bytesPerSample));
    // Raw video has no row padding, so the width is the stride. The centre is sample 320 * 320 +
    // 160 = 102560, at byte 205120 when samples take two bytes.
    const size_t centre = (kHeight / 2 * kWidth + kWidth / 2) * c.bytesPerSample;
    // The cast keeps bytes above 127 from turning negative. Ten-bit samples are little-endian: 250
    // is stored as 0xFA, then 0x00.
    int luma = static_cast<unsigned char>(bytes[centre]);
    if (c.bytesPerSample == 2)
        luma |= static_cast<unsigned char>(bytes[centre + 1]) << 8;
    EXPECT_NEAR(luma, c.redLuma, c.bytesPerSample == 2 ? 6 : 2);
}

// The last argument names the cases after their codec, so a failing test shows which format broke.
INSTANTIATE_TEST_SUITE_P(Formats, MovieWriterFormat,
                         ::testing::Values(FormatCase{RecordingFormat::h264, "out.mp4", "h264", "yuv420p", 63, 1},
                                           FormatCase{RecordingFormat::hevc, "out.mov", "hevc", "yuv420p10le", 250, 2}),
                         [](const auto& info) { return info.param.format == RecordingFormat::h264 ? "h264" : "hevc"; });

class MovieWriterTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
};

TEST(MovieWriterThreads, EncoderThreadsAreBoundedWhateverTheCores) {
    for (int cores : {1, 2, 3, 4, 8, 15, 64, 256}) {
        const EncoderThreads threads = boundedEncoderThreads(cores);
        EXPECT_GE(threads.x264, 1);
        EXPECT_LE(threads.x264, EncoderThreads::kMost) << cores;
        EXPECT_LE(threads.x265Pool, EncoderThreads::kMost) << cores;
        EXPECT_LE(threads.x265Frames, 2) << cores;
    }
    // Below the bound x264 takes a thread per core and x265 its own choice.
    EXPECT_EQ(boundedEncoderThreads(2).x264, 2);
    EXPECT_EQ(boundedEncoderThreads(3).x264, 3);
    EXPECT_EQ(boundedEncoderThreads(2).x265Pool, 2);
    EXPECT_EQ(boundedEncoderThreads(2).x265Frames, 1);
    // A core count of 0 is what std::thread::hardware_concurrency may return when it cannot tell;
    // at least one thread must still come out.
    EXPECT_EQ(boundedEncoderThreads(0).x264, 1);
}

// The options x264 writes into its stream: the settings it really took, since an option
// libavcodec does not know is left over rather than refused.
std::string x264Options(const std::filesystem::path& movie) {
    std::ifstream in(movie, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // x264 puts this text into the video stream itself, ended by a null byte, so it can be found
    // without parsing the container. An empty result means the marker is absent.
    const std::size_t start = bytes.find("x264 - core");
    return start == std::string::npos ? std::string() : bytes.substr(start, bytes.find('\0', start) - start);
}

// An export's x264 holds as few whole pictures as it can do without: one picture to
// predict from, no B-frames, no frames looked ahead for its macroblock tree, a thread per
// core up to the bound.
TEST_F(MovieWriterTest, ExportEncoderHoldsFewPictures) {
    const auto file = folder / "few.mp4";
    {
        MovieWriter writer(file, 320, 640, RecordingFormat::h264, 30, false);
        writer.start();
        // One picture is enough, as the options are written at the start of the stream.
        appendPicture(writer, blackPicture(writer, 320, 640), 0);
        writer.finish();
    }
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has.
    ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
    const std::string options = x264Options(file);
    ASSERT_FALSE(options.empty());
    // The surrounding spaces matter: without them "ref=1" would also match "ref=16", and
    // "threads=" would match inside "lookahead_threads=".
    for (const std::string& option :
         {std::string(" ref=1 "), std::string(" bframes=0 "), std::string(" mbtree=0 "),
          " threads=" + std::to_string(boundedEncoderThreads(CPU_COUNT(&cores)).x264) + " "})
        EXPECT_NE(options.find(option), std::string::npos) << option << " in " << options;
}

// x264's stream depends on its thread count: a movie written on every core is the one
// written on as few cores as give the bound, so the machine's cores beyond it change nothing.
TEST_F(MovieWriterTest, StreamIsTheSameOnMoreCoresThanTheBound) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // With no cores beyond the bound both masks would be equal, and the comparison would prove
    // nothing.
    if (CPU_COUNT(&all) <= EncoderThreads::kMost)
        GTEST_SKIP() << "needs more cores than the bound";
    cpu_set_t few;
    CPU_ZERO(&few);
    // Allowed cores may have gaps in their numbering, so the loop walks all possible numbers and
    // counts only those it takes.
    for (int core = 0, taken = 0; core < CPU_SETSIZE && taken < EncoderThreads::kMost; ++core)
        if (CPU_ISSET(core, &all)) {
            CPU_SET(core, &few);
            ++taken;
        }
    const auto write = [&](const std::filesystem::path& file, const cpu_set_t& cores) {
        // The mask applies to the calling thread, and threads created later inherit it. It
        // therefore has to be set before the writer exists. A failed ASSERT here leaves only the
        // lambda, not the test.
        ASSERT_EQ(sched_setaffinity(0, sizeof cores, &cores), 0);
        {
            MovieWriter writer(file, 320, 640, RecordingFormat::h264, 30, false);
            writer.start();
            QImage picture = blackPicture(writer, 320, 640);
            // The pattern shifts by 7 pixels from picture to picture and wraps at the right edge,
            // giving the encoder motion and detail to work on; plain black pictures would hardly
            // tell two thread counts apart.
            for (int i = 0; i < 40; ++i) {
                picture.fill(Qt::black);
                for (int y = 0; y < 640; y += 2)
                    for (int x = 0; x < 320; x += 3)
                        picture.setPixel((x + 7 * i) % 320, y,
                                         qRgb((x * y + i * 31) % 256, (x + i * 5) % 256, (y * 3) % 256));
                appendPicture(writer, picture, i);
            }
            writer.finish();
        }
        // Restored once the writer is destroyed, so that the next run and later tests have all
        // their cores again.
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    };
    write(folder / "few.mp4", few);
    write(folder / "all.mp4", all);
    // The video packets are copied without decoding and hashed alone, so differences in the
    // container do not count.
    const auto digest = [](const std::filesystem::path& file) {
        return test::runProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-map", "0:v:0", "-c",
                                 "copy", "-f", "md5", "-"})
            .output;
    };
    const std::string few4 = digest(folder / "few.mp4");
    // If ffmpeg failed for both files the digests could be equal because both are empty; this
    // rules that out.
    EXPECT_FALSE(few4.empty());
    EXPECT_EQ(digest(folder / "all.mp4"), few4);
}

TEST_F(MovieWriterTest, NeverReplacesAnExistingFile) {
    const auto file = folder / "taken.mp4";
    std::ofstream(file) << "keep me";
    // The constructor itself refuses the taken path, so the existing file is not touched even
    // before start.
    EXPECT_THROW(MovieWriter(file, 320, 640, RecordingFormat::h264, 30, false), MediaError);
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

TEST_F(MovieWriterTest, AudioCallsWithoutTrackOrRangeDoNothing) {
    MovieWriter writer(folder / "silent.mp4", 320, 640, RecordingFormat::h264, 30, false);
    std::vector<float> samples(4800, 0.25f);
    writer.start();
    EXPECT_NO_THROW(writer.appendAudio(samples, samples, 0, 4800));  // no audio input
    appendPicture(writer, blackPicture(writer, 320, 640), 0);
    writer.finish();
    auto info = test::probe(writer.path());
    // A single stream shows that the ignored audio call did not leave an empty track behind.
    ASSERT_EQ(info["streams"].size(), 1u);
    EXPECT_EQ(info["streams"][0]["codec_type"], "video");
}

TEST_F(MovieWriterTest, FirstFailureSticksAndEndsTheExport) {
    MovieWriter writer(folder / "broken.mp4", 320, 640, RecordingFormat::h264, 30, false);
    // This writer is never started; it only supplies an encoder frame of 100 × 100, the wrong size
    // for the other writer.
    MovieWriter smaller(folder / "smaller.mp4", 100, 100, RecordingFormat::h264, 30, false);
    writer.start();
    // A picture of another size is refused before it reaches a frame.
    FramePtr frame = writer.makeEncoderFrame();
    EXPECT_THROW(writer.convert(QImage(100, 100, QImage::Format_ARGB32), *frame), MediaError);
    FramePtr smallFrame = smaller.makeEncoderFrame();
    EXPECT_THROW(writer.appendFrame(*smallFrame, 0), MediaError);
    EXPECT_EQ(writer.status(), MovieWriter::Status::failed);
    // Later calls fail at once with the same error, the finish included.
    EXPECT_THROW(appendPicture(writer, blackPicture(writer, 320, 640), 1), MediaError);
    EXPECT_THROW(writer.finish(), MediaError);
}

TEST_F(MovieWriterTest, AppendingBeforeStartFailsWithWriterError) {
    MovieWriter writer(folder / "early.mp4", 320, 640, RecordingFormat::h264, 30, false);
    // This failure arrives as a RecordingError, unlike the size errors above, which are
    // MediaErrors. An exception of an unrelated type would pass the handler and fail the test.
    try {
        appendPicture(writer, blackPicture(writer, 320, 640), 0);
        FAIL() << "appending before start must fail";
    } catch (const RecordingError& error) {
        EXPECT_STREQ(error.what(), "Couldn't write the video file.");
    }
}

TEST_F(MovieWriterTest, CancelRemovesTheUnfinishedFile) {
    const auto file = folder / "cancelled.mov";
    MovieWriter writer(file, 320, 640, RecordingFormat::hevc, 30, false);
    writer.start();
    appendPicture(writer, blackPicture(writer, 320, 640), 0);
    // cancel takes the place of finish: the picture already appended is given up and the partial
    // file goes with it.
    writer.cancel();
    EXPECT_EQ(writer.status(), MovieWriter::Status::cancelled);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace mirovan
