/*
 * Feeds pictures with hand-chosen sizes and times to the segment writer, then checks both the list
 * of segments it returns and the files it leaves on disk. Reading those files back is left to
 * ffprobe and ffmpeg, so the tests need both programs and do not rely on the writer's own account.
 * Appending returns nothing; results come through finish(), whose completion is awaited on a
 * manual executor. Where a test calls segments() between two appends, it does so to let the first
 * picture be taken before the next arrives. The last test goes one level down and makes the movie
 * file itself fail while it is being created.
 */
#include "media/recording/VideoSegmentWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

#include "media/MediaTestSupport.h"
#include "media/project/MediaError.h"
#include "media/recording/RecordingTestSupport.h"
#include "fakes/H264TestStream.h"

namespace mirovan {
namespace {

using test::TemporaryFolder;

// Every byte gets the same shade, alpha included, and the rows are packed with no padding, so the
// stride is width * 4. Different shades only make successive pictures differ.
VideoFrameRef solidFrame(int width, int height, uint8_t shade) {
    return std::make_shared<VideoFrame>(width, height, width * 4,
                                        std::vector<uint8_t>(static_cast<size_t>(width * height * 4), shade));
}

// Counts coded packets without decoding them, which gives one per written picture. If ffprobe
// prints no number, std::stoi throws and the test fails there.
int packetCount(const std::filesystem::path& file) {
    const auto result = test::runProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                                          "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0",
                                          file.string()});
    return std::stoi(result.output);
}

TEST(VideoSegmentWriterTests, StartsANewNumberedFileWheneverThePictureSizeChanges) {
    TemporaryFolder folder;
    ManualExecutor main;
    VideoSegmentWriter writer(ConfinedPath(folder.path(), ""), "webcam", VideoSegmentQuality::webcam());
    // Appended one at a time, as a camera delivers them, so the mailbox never replaces one.
    int frames = 0;
    // The result of segments() is thrown away, but the call matters: the exact packet counts and
    // the zero dropped count below hold only if each picture is taken before the next is offered.
    // The shade reaches 18 * 7 = 126 at most, so it fits a byte.
    auto append = [&](int width, int height, double time) {
        writer.append(solidFrame(width, height, static_cast<uint8_t>(frames++ * 7)), time);
        writer.segments();
    };
    for (int i = 0; i < 10; ++i)
        append(64, 48, i * 0.1);
    append(64, 48, 0.9);  // the same time again: dropped
    for (int i = 10; i < 15; ++i)
        append(48, 64, i * 0.1);
    for (int i = 15; i < 18; ++i)
        append(64, 48, i * 0.1);  // back to the first size: still a new file
    const auto segments = test::awaitCompletion(main, writer.finish(2.5));

    ASSERT_EQ(segments.size(), 3u);
    // A segment ends where the next one starts, not at its own last picture: the first has its
    // last picture at 0.9 but ends at 1.0. The last segment runs on to the finish time, 2.5,
    // although its last picture came at 1.7.
    const VideoSegment expected[] = {{"webcam-0.mov", 0.0, 1.0, 64, 48},
                                     {"webcam-1.mov", 1.0, 1.5, 48, 64},
                                     {"webcam-2.mov", 1.5, 2.5, 64, 48}};
    // Nineteen pictures were appended and eighteen are expected: the second one at 0.9 is missing
    // from the first file.
    const int packets[] = {10, 5, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(segments[i].file, expected[i].file);
        EXPECT_NEAR(segments[i].start, expected[i].start, 1e-9);
        EXPECT_NEAR(segments[i].end, expected[i].end, 1e-6);
        EXPECT_EQ(segments[i].width, expected[i].width);
        EXPECT_EQ(segments[i].height, expected[i].height);
        const auto file = folder / segments[i].file;
        EXPECT_EQ(packetCount(file), packets[i]) << segments[i].file;
        EXPECT_EQ(test::decodeErrors(file), "");
        const auto stream = test::probe(file)["streams"][0];
        EXPECT_EQ(stream["codec_name"], "h264");
        EXPECT_EQ(stream["width"], expected[i].width);
        EXPECT_EQ(stream["color_space"], "bt709");
    }
    EXPECT_FALSE(writer.problem());
    // The picture with the repeated time is not part of this count, which covers pictures replaced
    // while waiting.
    EXPECT_EQ(writer.droppedFrames(), 0u);
}

TEST(VideoSegmentWriterTests, KeepsThePicturesColoursAndLeavesOutAnOddLastRowAndColumn) {
    TemporaryFolder folder;
    ManualExecutor main;
    VideoSegmentWriter writer(ConfinedPath(folder.path(), ""), "webcam", VideoSegmentQuality::webcam());
    // Blue 40, green 200, red 120 in the frame's BGRA byte order.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 65 * 49; ++i)
        pixels.insert(pixels.end(), {40, 200, 120, 255});
    // H.264 with halved chroma needs even sides, so 65 x 49 has to come out as 64 x 48.
    writer.append(std::make_shared<VideoFrame>(65, 49, 65 * 4, std::move(pixels)), 0);
    const auto segments = test::awaitCompletion(main, writer.finish(0.5));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].width, 64);
    EXPECT_EQ(segments[0].height, 48);

    const auto raw = folder / "pixel.rgb";
    // Takes a 2 x 2 patch from the middle, away from the edges, and converts it from limited-range
    // BT.709 to full-range RGB. Had the writer used the BT.601 weights, green would come back near
    // 183 instead of 200, far outside the tolerance of 4 left for lossy coding.
    const auto result = test::runProgram({"ffmpeg", "-y", "-v", "error", "-i", (folder / segments[0].file).string(),
                                          "-frames:v", "1", "-vf",
                                          "crop=2:2:32:24,scale=in_color_matrix=bt709:in_range=tv:out_range=pc",
                                          "-f", "rawvideo", "-pix_fmt", "rgb24", raw.string()});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(rgb.size(), 3u);
    // The order is now red, green, blue, the reverse of the bytes put into the frame.
    EXPECT_NEAR(rgb[0], 120, 4);
    EXPECT_NEAR(rgb[1], 200, 4);
    EXPECT_NEAR(rgb[2], 40, 4);
}

TEST(VideoSegmentWriterTests, AFinishAtTheLastPictureKeepsItsEndAndAnUnusedWriterLeavesNoFile) {
    TemporaryFolder folder;
    ManualExecutor main;
    {
        VideoSegmentWriter writer(ConfinedPath(folder.path(), ""), "video", VideoSegmentQuality::phone());
        writer.append(solidFrame(32, 32, 1), 0.5);
        // Without this call the second picture could replace the first, and the segment would then
        // start at 0.75.
        writer.segments();
        writer.append(solidFrame(32, 32, 2), 0.75);
        // The finish time lies before the picture at 0.75, which may still be waiting. The picture
        // must be written all the same, and the end may not move back to 0.6.
        const auto segments = test::awaitCompletion(main, writer.finish(0.6));
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].start, 0.5);
        EXPECT_EQ(segments[0].end, 0.75);
        // Later pictures go nowhere.
        writer.append(solidFrame(32, 32, 3), 1.0);
        EXPECT_EQ(writer.segments().size(), 1u);
    }
    VideoSegmentWriter unused(ConfinedPath(folder / "unused", ""), "video", VideoSegmentQuality::phone());
    // With no picture appended, the list is empty and not even the target folder is created.
    EXPECT_TRUE(test::awaitCompletion(main, unused.finish(3)).empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "unused"));
}

TEST(VideoSegmentWriterTests, AWaitingPictureIsReplacedByANewerOneAndCounted) {
    TemporaryFolder folder;
    ManualExecutor main;
    VideoSegmentWriter writer(ConfinedPath(folder.path(), ""), "video", VideoSegmentQuality::phone());
    // 200 large pictures offered at once: the encoder cannot take them all, and the
    // mailbox never holds more than one.
    for (int i = 0; i < 200; ++i)
        writer.append(solidFrame(720, 1280, static_cast<uint8_t>(i)), i / 60.0);
    // A finish before the last picture leaves the end at that picture.
    const auto segments = test::awaitCompletion(main, writer.finish(0));
    ASSERT_EQ(segments.size(), 1u);
    const int written = packetCount(folder / "video-0.mov");
    // Unlike the other tests, this loop never calls segments(), so pictures pile up faster than
    // they are encoded.
    EXPECT_GT(writer.droppedFrames(), 0u);
    // Each picture is either in the file or counted as dropped, so none disappears unnoticed.
    EXPECT_EQ(static_cast<uint64_t>(written) + writer.droppedFrames(), 200u);
    // The newest picture is never the one lost.
    EXPECT_NEAR(segments[0].end, 199 / 60.0, 1e-6);
}

TEST(VideoSegmentWriterTests, AFileThatCannotBeCreatedIsAProblemAndTheNextPictureTriesAgain) {
    TemporaryFolder folder;
    ManualExecutor main;
    // Another file already holds the first name: it is never overwritten.
    { std::ofstream(folder / "webcam-0.mov") << "keep"; }
    VideoSegmentWriter writer(ConfinedPath(folder.path(), ""), "webcam", VideoSegmentQuality::webcam());
    writer.append(solidFrame(32, 32, 1), 0.1);
    // Read straight after the append, so problem() has to reflect that picture already.
    EXPECT_TRUE(writer.problem());
    EXPECT_TRUE(writer.segments().empty());
    std::filesystem::remove(folder / "webcam-0.mov");
    writer.append(solidFrame(32, 32, 2), 0.2);
    const auto segments = test::awaitCompletion(main, writer.finish(0.3));
    ASSERT_EQ(segments.size(), 1u);
    // The picture that failed at 0.1 leaves no segment behind; the list begins with the one that
    // succeeded.
    EXPECT_EQ(segments[0].start, 0.2);
}

TEST(SegmentMovieTests, AFailedStartRemovesItsHalfMadeFile) {
    TemporaryFolder folder;
    const auto stream = testing::H264TestStream::make(64, 64, 1);
    // Files may not grow: the file is created, its header cannot be written.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the size limit raises SIGXFSZ, which by default ends the process. It must be
    // ignored before the limit drops, so that the write fails with an error instead.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    // An EXPECT and not an ASSERT: the limit and the signal handler apply to the whole process,
    // and the lines restoring them must run even if this check fails.
    EXPECT_THROW(SegmentMovie::create(ConfinedPath(folder.path(), "video-0.mov"), 64, 64, stream.config), MediaError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_FALSE(std::filesystem::exists(folder / "video-0.mov"));
}

}  // namespace
}  // namespace mirovan
