/*
 * Checks which video the webcam picture comes from at a given time, and how large it is. Three
 * videos, each in one flat colour, are encoded once for the whole suite into the recording folder.
 * The tests ask WebcamFrames for pictures, and where the source matters colourOf turns the middle
 * pixel into a letter that tells the file. The videos are shared, so a test must leave them
 * unchanged.
 */
#include "media/project/WebcamFrames.h"

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

// The recorded webcam is red, the first take green, the second take blue.
class WebcamFramesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new test::TemporaryFolder;
        std::filesystem::create_directories(folder->path() / "recording");
        for (const auto& [name, colour] : {std::pair{"webcam-0.mov", "red"}, std::pair{"take-a.mov", "green"},
                                           std::pair{"take-b.mov", "blue"}}) {
            test::ffmpeg({"-f", "lavfi", "-i", std::string("color=c=") + colour + ":size=64x128:rate=5:duration=4",
                          "-c:v", "libx264", "-pix_fmt", "yuv420p", (folder->path() / "recording" / name).string()});
        }
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    static CameraTake take(const char* file, double start, double length, double offset) {
        CameraTake take;
        take.start = start;
        take.length = length;
        take.offset = offset;
        take.video = {VideoSegment{file, 0, 4, 64, 128}};
        return take;
    }

    // The dominant colour of an image: 'r', 'g', 'b' or '?'.
    static char colourOf(const std::optional<QImage>& image) {
        // '-' stands for no picture, so each time asked for still yields one letter and the string
        // stays aligned with the times.
        if (!image || image->isNull())
            return '-';
        QRgb pixel = image->pixel(image->width() / 2, image->height() / 2);
        if (qRed(pixel) > 150 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
            return 'r';
        // ffmpeg's "green" is 0, 128, 0 rather than full green, hence the lower threshold.
        if (qGreen(pixel) > 90 && qRed(pixel) < 60 && qBlue(pixel) < 60)
            return 'g';
        if (qBlue(pixel) > 150 && qRed(pixel) < 60 && qGreen(pixel) < 60)
            return 'b';
        return '?';
    }

    // Set before the first test and deleted after the last. `bundle` reads its path as each
    // fixture is built, so it must not be null by then.
    static test::TemporaryFolder* folder;
    ProjectBundle bundle{folder->path()};
    std::vector<VideoSegment> recorded{VideoSegment{"webcam-0.mov", 0, 4, 64, 128}};
};

test::TemporaryFolder* WebcamFramesTest::folder = nullptr;

TEST_F(WebcamFramesTest, TakesWinOverTheRecordedWebcamWhereTheyLie) {
    // The first take covers 1.0 to 2.0 s, the second 1.5 to 2.5 s. At 2.5 red shows again, so a
    // take's end is exclusive. The final 1.1 goes back in time, which the sequential mode has to
    // manage too.
    const std::vector<CameraTake> takes{take("take-a.mov", 1.0, 1.0, 1.5), take("take-b.mov", 1.5, 1.0, 0.0)};
    for (bool sequential : {true, false}) {
        WebcamFrames frames(bundle, recorded, sequential);
        std::string seen;
        // Before the takes, the first take alone, the overlap (later take wins), the
        // second take alone, and its end exactly; then back into the first take.
        for (double t : {0.5, 1.2, 1.6, 2.2, 2.5, 1.1})
            seen += colourOf(frames.frameAt(t, t, takes, Size{}));
        EXPECT_EQ(seen, "rgbbrg") << (sequential ? "sequential" : "stills");
    }
}

TEST_F(WebcamFramesTest, NothingWithoutWebcamVideo) {
    // No recorded video is given, so a take whose file can't be used has nothing behind it that
    // could show instead.
    WebcamFrames frames(bundle, {}, true);
    EXPECT_FALSE(frames.frameAt(0.5, 0.5, {}, Size{}));
    EXPECT_FALSE(frames.frameAt(0.5, 0.5, {take("missing.mov", 0, 1, 0)}, Size{}));
    EXPECT_FALSE(frames.frameAt(0.5, 0.5, {take("../webcam-0.mov", 0, 1, 0)}, Size{}));
}

TEST_F(WebcamFramesTest, BoundsTheSizeOfSequentialFrames) {
    WebcamFrames bounded(bundle, recorded, true, Size{32, 32});
    // Proportions are kept: 64 × 128 within 32 × 32 is scaled by 32 / 128 to 16 × 32. The
    // sequential frames get their bound from the constructor, the stills from the call, where 48 /
    // 128 gives 24 × 48.
    auto image = bounded.frameAt(0.5, 0.5, {}, Size{});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(16, 32));
    WebcamFrames stills(bundle, recorded, false);
    image = stills.frameAt(0.5, 0.5, {}, Size{48, 48});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(24, 48));
}

}  // namespace
}  // namespace mirovan
