#include <gtest/gtest.h>

#include <cstring>

#include "fakes/H264TestStream.h"
#include "media/MediaTestSupport.h"
#include "media/project/ExportScreenPictures.h"
#include "media/project/ScreenPictureConverter.h"
#include "media/project/SegmentSnapshotter.h"
#include "media/project/SequentialSegmentReader.h"
#include "platform/ThreadsLeft.h"
#include "video/VideoDecoder.h"

namespace mirovan {
namespace {

// Two 1 s segments at 10 fps: a test pattern covering 0...1 and solid blue from 2 s.
class SegmentReadersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new test::TemporaryFolder;
        test::makeMovie(*folder / "video-0.mov", 1.0, 10, "libx264", false);
        test::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=320x640:rate=10:duration=1", "-c:v", "libx264",
                      "-pix_fmt", "yuv420p", (*folder / "video-1.mov").string()});
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    static std::vector<SegmentFile> segments() {
        return {SegmentFile{*folder / "video-0.mov", 0.0, 1.0, 320, 640},
                SegmentFile{*folder / "video-1.mov", 2.0, 3.0, 320, 640}};
    }

    static test::TemporaryFolder* folder;
};

test::TemporaryFolder* SegmentReadersTest::folder = nullptr;

TEST_F(SegmentReadersTest, ChoosesTheLastSegmentStartedOrTheFirst) {
    auto list = segments();
    EXPECT_EQ(segmentIndexAt(list, -1.0), 0u);
    EXPECT_EQ(segmentIndexAt(list, 1.99), 0u);
    EXPECT_EQ(segmentIndexAt(list, 2.0), 1u);
    EXPECT_EQ(segmentIndexAt({}, 1.0), std::nullopt);
}

TEST_F(SegmentReadersTest, SequentialReadingFollowsTheRequestedTimes) {
    SequentialSegmentReader reader(segments());
    struct Step { double request; double expected; };
    // Forward steps, a step past the first file's end, a jump back, a segment switch
    // exactly at its start, and a large jump forward.
    for (const Step& step : {Step{-0.5, 0.0}, Step{0.0, 0.0}, Step{0.55, 0.5}, Step{1.0, 0.9}, Step{1.4, 0.9},
                             Step{1.0, 0.9}, Step{0.25, 0.2}, Step{2.0, 2.0}, Step{2.31, 2.3}, Step{3.0, 2.9},
                             Step{0.05, 0.0}}) {
        auto frame = reader.frame(step.request);
        ASSERT_TRUE(frame) << "at " << step.request;
        EXPECT_NEAR(frame->time, step.expected, 1e-6) << "at " << step.request;
        ASSERT_TRUE(frame->frame);
        EXPECT_EQ(frame->frame->width(), 320);
        EXPECT_EQ(frame->frame->height(), 640);
    }
    // Pixels come out as BGRA with the right colours.
    auto blue = reader.frame(2.5);
    ASSERT_TRUE(blue);
    const uint8_t* pixel = blue->frame->data() + 100 * blue->frame->bytesPerRow() + 4 * 100;
    EXPECT_GT(pixel[0], 230);  // blue
    EXPECT_LT(pixel[1], 20);
    EXPECT_LT(pixel[2], 20);
}

// Pictures ten per second: with a tolerance the reader answers with the nearest picture
// it holds, and a playhead dragged back finds the pictures it kept on the way forward.
TEST_F(SegmentReadersTest, AToleratedTimeTakesANearPictureAndKeptOnesBehind) {
    SequentialSegmentReader reader(segments());
    struct Step {
        double request, tolerance, expected;
    };
    for (const Step& step : {Step{0.35, 0, 0.3}, Step{0.41, 0.12, 0.3}, Step{0.41, 0, 0.4}, Step{0.95, 0.12, 0.9},
                             // Behind: 0.5 was kept on the way, nearer than the 0.4 an exact read gives.
                             Step{0.48, 0.12, 0.5}, Step{0.48, 0, 0.4}}) {
        auto frame = reader.frame(step.request, step.tolerance);
        ASSERT_TRUE(frame) << "at " << step.request;
        EXPECT_NEAR(frame->time, step.expected, 1e-6) << "at " << step.request << " within " << step.tolerance;
    }
}

// Read ahead on a thread of their own, an export's pictures are the ones a reader of its
// own gives at each frame's time: through a stretch between the files, where there is
// none, a slice at double speed in the second file, and frames past the end.
TEST_F(SegmentReadersTest, ExportPicturesReadAheadAreTheReadersPicturesAtEachFrameTime) {
    ClipSlice opening, between, spedUp;
    opening.end = 0.3;
    between.start = 1.5;
    between.end = 1.8;
    spedUp.start = 2.2;
    spedUp.end = 3.6;
    spedUp.speed = 2;
    const EditTimeline timeline{{opening, between, spedUp}};
    constexpr int kFps = 20;
    ExportScreenPictures ahead(std::make_unique<SequentialSegmentReader>(segments(), std::nullopt, DecoderThreads::one),
                               timeline, kFps);
    SequentialSegmentReader reader(segments());
    const auto sameBytes = [](const VideoFrameRef& a, const VideoFrameRef& b) {
        if (a->width() != b->width() || a->height() != b->height())
            return false;
        for (int y = 0; y < a->height(); ++y)
            if (std::memcmp(a->data() + y * a->bytesPerRow(), b->data() + y * b->bytesPerRow(), 4 * a->width()) != 0)
                return false;
        return true;
    };
    ScreenPictureConverter converter;
    int missing = 0;
    for (int i = 0; i < 40; ++i) {
        // Frame times as the export works them out.
        const auto expected = reader.frame(timeline.sourceTime(i * (1.0 / kFps)));
        const auto picture = ahead.next();
        ASSERT_EQ(picture.has_value(), expected.has_value()) << "frame " << i;
        if (!expected) {
            ++missing;
            continue;
        }
        EXPECT_EQ(picture->time, expected->time) << "frame " << i;
        // Converted at its own size, the decoded picture is the reader's.
        EXPECT_TRUE(sameBytes(converter.convert(*picture, std::nullopt), expected->frame)) << "frame " << i;
    }
    EXPECT_GT(missing, 0);
    // Destroying it now stops a reading that waits for its pictures to be taken.
}

// An export reads on a thread of its own: neither the decoder nor the conversion may
// spread over threads of their own, which would only take turns with the encoder's.
TEST_F(SegmentReadersTest, AReaderOnOneThreadDecodesAndConvertsOnTheCallersThreadAlone) {
    const std::set<int> before = testing::threadIds();
    SequentialSegmentReader reader(segments(), std::nullopt, DecoderThreads::one);
    for (double t : {0.0, 0.5, 2.0})
        ASSERT_TRUE(reader.frame(t)) << "at " << t;
    EXPECT_EQ(testing::threadsStartedSince(before), std::set<int>());
}

TEST_F(SegmentReadersTest, ReadingOpenedBeyondASegmentsEndYieldsNothing) {
    SequentialSegmentReader reader(segments());
    EXPECT_FALSE(reader.frame(1.8));
    // Another segment opens normally afterwards.
    EXPECT_TRUE(reader.frame(2.1));
}

TEST_F(SegmentReadersTest, MissingFilesAndEmptyListsYieldNothing) {
    SequentialSegmentReader empty({});
    EXPECT_FALSE(empty.frame(0));
    SegmentSnapshotter noSnapshots({}, 1.0 / 60);
    EXPECT_FALSE(noSnapshots.image(0, {}));

    auto list = segments();
    list[0].path = *folder / "missing.mov";
    SequentialSegmentReader reader(list);
    EXPECT_FALSE(reader.frame(0.5));
    EXPECT_FALSE(reader.frame(0.6));
    EXPECT_TRUE(reader.frame(2.5));
    SegmentSnapshotter snapshotter(list, 1.0 / 60);
    EXPECT_FALSE(snapshotter.image(0.5, {}));
    EXPECT_TRUE(snapshotter.image(2.5, {}));
}

TEST_F(SegmentReadersTest, ScaledReadingFitsTheBoxWithEvenSides) {
    struct Case { int width, height; Size maximum; int expectedWidth, expectedHeight; };
    for (const Case& c : {Case{1179, 2556, {1280, 1280}, 590, 1280}, Case{1179, 2556, {3000, 3000}, 1178, 2556},
                          Case{320, 640, {640, 640}, 320, 640}, Case{320, 640, {160, 160}, 80, 160}}) {
        EXPECT_EQ(SequentialSegmentReader::scaledSize(c.width, c.height, c.maximum),
                  std::make_pair(c.expectedWidth, c.expectedHeight))
            << c.width << "x" << c.height;
    }
    SequentialSegmentReader reader(segments(), Size{100, 100});
    auto frame = reader.frame(0.3);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->frame->width(), 50);
    EXPECT_EQ(frame->frame->height(), 100);
}

TEST_F(SegmentReadersTest, SnapshotsAtRandomTimes) {
    SegmentSnapshotter snapshotter(segments(), 1.0 / 60);
    struct Step { double request; double expected; Size maximum; int width; };
    for (const Step& step : {Step{0.55, 0.5, {}, 320}, Step{0.1, 0.1, {}, 320}, Step{2.7, 2.7, {160, 160}, 80},
                             Step{1.7, 0.9, {160, 160}, 80},  // past the file's end: its last moment
                             Step{-3.0, 0.0, {}, 320}}) {
        auto snapshot = snapshotter.image(step.request, step.maximum);
        ASSERT_TRUE(snapshot) << "at " << step.request;
        EXPECT_NEAR(snapshot->time, step.expected, 1e-6) << "at " << step.request;
        EXPECT_EQ(snapshot->image.width(), step.width);
        EXPECT_EQ(snapshot->image.height(), step.width * 2);
    }
    auto blue = snapshotter.image(2.2, {});
    ASSERT_TRUE(blue);
    EXPECT_GT(qBlue(blue->image.pixel(10, 10)), 230);
}

// One snapshotter asked in increasing order decodes straight on between key frames; its
// stills must be those of a fresh decoder seeking to each time, on a movie with B-frames
// (times within one frame, repeated, across key frames, backwards and past the end).
TEST(SegmentSnapshots, StraightOnDecodingGivesTheSeekedPictures) {
    test::TemporaryFolder folder;
    test::makeMovie(folder / "bframes.mov", 3.0, 30, "libx264", false, "160x120");
    const std::vector<SegmentFile> file{SegmentFile{folder / "bframes.mov", 0, 3, 160, 120}};
    SegmentSnapshotter going(file, 0.05);
    std::vector<double> times;
    for (double t = 0; t < 3.2; t += 1.0 / 45)
        times.push_back(t);
    times.insert(times.end(), {1.5, 1.5, 0.7, 0.71, 2.999, 3.1, 3.3, 0.2});
    for (const double t : times) {
        const auto straight = going.image(t, {});
        const auto seeked = SegmentSnapshotter(file, 0.05).image(t, {});
        ASSERT_TRUE(straight && seeked) << t;
        EXPECT_EQ(straight->time, seeked->time) << t;
        EXPECT_EQ(straight->image, seeked->image) << t;
    }
}

// A segments document may place a file anywhere in time; the seek into it saturates
// instead of converting an out-of-range time to an integer.
TEST_F(SegmentReadersTest, SegmentsFarOutInTimeStillGiveTheirFrames) {
    for (double start : {-1e300, -1e18}) {
        SegmentSnapshotter snapshotter({SegmentFile{*folder / "video-0.mov", start, 1.0, 320, 640}}, 1.0 / 60);
        auto snapshot = snapshotter.image(0.5, {});
        ASSERT_TRUE(snapshot) << start;
        EXPECT_EQ(snapshot->image.width(), 320);
    }
}

// The same coloured stream as the phone sends it and as a recorded movie of its packets:
// the live decoder and both segment readers must show the same picture.
TEST(SegmentReaders, ShowTheColoursOfTheLiveDecoder) {
    using Stream = mirovan::testing::H264TestStream;
    using Matrix = Stream::Matrix;
    const std::vector<Stream::RGB> colours = {{0xE0, 0x20, 0x20}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0x30, 0x80, 0xC0}};
    test::TemporaryFolder folder;
    for (const Stream::ColourCoding coding : {Stream::ColourCoding{Matrix::bt601, false, true},
                                              Stream::ColourCoding{Matrix::bt601, true, true},
                                              Stream::ColourCoding{Matrix::bt709, false, true},
                                              Stream::ColourCoding{Matrix::bt709, true, true}}) {
        const std::string label = fmt::format("BT.{} {}", coding.matrix == Matrix::bt709 ? 709 : 601,
                                              coding.fullRange ? "full" : "limited");
        const Stream stream = Stream::bands(160, 96, 2, colours, coding);
        VideoFrameRef live;
        VideoDecoder decoder([&](VideoFrameRef frame, int64_t) { live = live ? live : std::move(frame); },
                             [](const VideoDecoderError& error) { FAIL() << error.what(); });
        decoder.decode(stream.config, true, 0);
        for (const auto& packet : stream.frames)
            decoder.decode(packet, false, 0);
        ASSERT_TRUE(live) << label;

        stream.writeAnnexB(folder / "stream.h264");
        const auto movie = folder / fmt::format("{}.mov", label);
        test::ffmpeg({"-f", "h264", "-framerate", "60", "-i", (folder / "stream.h264").string(), "-c", "copy",
                      movie.string()});
        const std::vector<SegmentFile> segments = {SegmentFile{movie, 0.0, 2.0 / 60, 160, 96}};
        SequentialSegmentReader reader(segments);
        const auto recorded = reader.frame(0);
        ASSERT_TRUE(recorded && recorded->frame) << label;
        const auto snapshot = SegmentSnapshotter(segments, 1.0 / 60).image(0, {});
        ASSERT_TRUE(snapshot) << label;

        int largest = 0, largestInSnapshot = 0;
        for (int y = 0; y < live->height(); ++y) {
            const uint8_t* expected = live->data() + y * live->bytesPerRow();
            const uint8_t* read = recorded->frame->data() + y * recorded->frame->bytesPerRow();
            const uint8_t* still = snapshot->image.constScanLine(y);
            for (int i = 0; i < 4 * live->width(); ++i) {
                largest = std::max(largest, std::abs(expected[i] - read[i]));
                largestInSnapshot = std::max(largestInSnapshot, std::abs(expected[i] - still[i]));
            }
        }
        EXPECT_LE(largest, 2) << label;
        EXPECT_LE(largestInSnapshot, 2) << label;
    }
}

// A 640 × 360 movie whose display matrix turns it a quarter counterclockwise, red in
// the stored top-left corner: upright, as ffmpeg itself shows it, it is 360 × 640 with
// red in the bottom-left corner.
TEST(SegmentReaders, TurnSegmentsUprightByTheirDisplayMatrix) {
    test::TemporaryFolder folder;
    const auto stored = folder / "stored.mov";
    const auto file = folder / "turned.mov";
    test::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=640x360:rate=10:duration=1", "-vf",
                  "drawbox=x=0:y=0:w=120:h=120:color=red:t=fill", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                  stored.string()});
    test::ffmpeg({"-i", stored.string(), "-c", "copy", "-metadata:s:v:0", "rotate=90", file.string()});
    const std::vector<SegmentFile> segments{SegmentFile{file, 0.0, 1.0, 360, 640}};
    const auto redAtBottomLeft = [](const QImage& image) {
        const QColor corner = image.pixelColor(image.width() / 20, image.height() - 1 - image.height() / 40);
        return corner.red() > 200 && corner.blue() < 60;
    };

    SequentialSegmentReader full(segments);
    auto frame = full.frame(0.5);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->frame->width(), 360);
    EXPECT_EQ(frame->frame->height(), 640);
    EXPECT_TRUE(redAtBottomLeft(wrapFrameImage(frame->frame)));

    SequentialSegmentReader scaled(segments, Size{180, 320});
    frame = scaled.frame(0.5);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->frame->width(), 180);
    EXPECT_EQ(frame->frame->height(), 320);
    EXPECT_TRUE(redAtBottomLeft(wrapFrameImage(frame->frame)));

    SegmentSnapshotter snapshots(segments, 0.1);
    const auto still = snapshots.image(0.5, Size{0, 0});
    ASSERT_TRUE(still);
    EXPECT_EQ(still->image.size(), QSize(360, 640));
    EXPECT_TRUE(redAtBottomLeft(still->image));
}

}  // namespace
}  // namespace mirovan
