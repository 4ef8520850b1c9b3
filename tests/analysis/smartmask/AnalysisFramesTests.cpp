/*
 * Checks how recorded video is read back for analysis: by range, as a stream, near a time and
 * backward. The fixture encodes one disc recording for the suite, and its tests read it without
 * changing it. At 30 fps frame n lies at n / 30 s, so the expected counts and times follow from
 * the range's ends. Many ranges cross the seam at 2 s, where reading passes from one file to the
 * next.
 */
#include "analysis/smartmask/AnalysisFrames.h"

#include <gtest/gtest.h>

#include "analysis/smartmask/DiscRecording.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/Task.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;

TEST(BackwardWindowsTest, WindowsRunFromKeyFrameToKeyFrameNewestFirstAndSplitLongOnes) {
    using Windows = std::vector<std::pair<double, double>>;
    EXPECT_EQ(backwardWindows({0, 2, 4}, 0, 5, 2.5), (Windows{{4, 5}, {2, 4}, {0, 2}}));
    EXPECT_EQ(backwardWindows({0, 2, 4}, 0, 3, 2.5), (Windows{{2, 3}, {0, 2}}));  // key frames past the end
    // Six seconds need at least three parts to stay within 2.5 s, and 6 / 3 gives 2 s.
    EXPECT_EQ(backwardWindows({}, 0, 6, 2.5), (Windows{{4, 6}, {2, 4}, {0, 2}}));  // no key frame: parts of 2 s
    // A key frame at the very end of the range opens no empty window there.
    EXPECT_EQ(backwardWindows({1}, 0, 1, 2.5), (Windows{{0, 1}}));
    EXPECT_EQ(backwardWindows({0, 2, 4}, 2.5, 5, 2.5), (Windows{{4, 5}, {2.5, 4}}));  // key frames before the start
}

// Two segments of 2 s: 0–2 s and 2–4 s, 30 fps, key frames every second.
class AnalysisFramesTest : public ::testing::Test {
protected:
    // Runs once before the fixture's first test, so the recording is encoded a single time. The
    // folder must outlive the content, whose bundle points into it.
    static void SetUpTestSuite() {
        s_folder = new TemporaryFolder;
        s_content = new ProjectContent(testing::makeDiscRecording(s_folder->path(), 4, 2));
    }
    static void TearDownTestSuite() {
        delete s_content;
        delete s_folder;
    }
    static TemporaryFolder* s_folder;
    static ProjectContent* s_content;
};
TemporaryFolder* AnalysisFramesTest::s_folder = nullptr;
ProjectContent* AnalysisFramesTest::s_content = nullptr;

TEST_F(AnalysisFramesTest, ARangeReadsTheFramesOfEverySegmentItOverlapsInTimeOrder) {
    auto frames = readAnalysisFrames(*s_content, false, {}, 1.9, 2.1);
    // Frames 57 to 63: three from the first segment and four from the second, both ends included.
    ASSERT_EQ(frames.size(), 7u);  // 1.9 … 2.1 at 30 fps, across the seam
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i].time, 1.9 + i / 30.0, 0.002);
    // Within half a millisecond of the range's ends.
    EXPECT_EQ(readAnalysisFrames(*s_content, false, {}, 1.0004, 1.0).size(), 1u);
    // The frame at 1.0 lies 0.6 ms before the start, outside the tolerance, and the next one, at
    // 1.033, comes after the end.
    EXPECT_TRUE(readAnalysisFrames(*s_content, false, {}, 1.0006, 1.03).empty());
    EXPECT_TRUE(readAnalysisFrames(*s_content, false, {}, 4.5, 5).empty()) << "after the last segment";

    // With the flag set, just the newest of the frames in the range comes back: here frame 30, at
    // 1.0 s.
    auto latest = readAnalysisFrames(*s_content, true, {}, 0.5, 1.01);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_NEAR(latest[0].time, 1.0, 0.002);
}

TEST_F(AnalysisFramesTest, FramesAreScaledDownOnlyAndTheDiscIsWhereItWasDrawn) {
    struct Case {
        AnalysisFrameSize size;
        // Widths follow the video's 1:2 shape and are rounded: a height of 333 gives 166.5, so
        // 167.
        int width, height;
    } cases[] = {{{true, std::nullopt}, 320, 640}, {{false, std::nullopt}, 320, 640}, {{false, 300.0}, 150, 300},
                 {{false, 250.0}, 125, 250}, {{false, 333.0}, 167, 333}};
    for (const Case& c : cases) {
        auto frames = readAnalysisFrames(*s_content, true, c.size, 3, 3.001);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].image.width(), c.width);
        EXPECT_EQ(frames[0].image.height(), c.height);
    }
    auto frame = readAnalysisFrames(*s_content, true, {}, 3, 3.001).at(0);
    // At 3 s the disc is at its rightmost, x = 260. Forty pixels further is 10 px outside its
    // radius of 30, so that pixel must be dark; the loose limits leave room for compression.
    Point centre = testing::discCentre(frame.time);
    EXPECT_GT(qGray(frame.image.pixel(int(centre.x * 320), 320)), 200);
    EXPECT_LT(qGray(frame.image.pixel(int(centre.x * 320) + 40, 320)), 50);
}

TEST_F(AnalysisFramesTest, SyncTimesAreSegmentStartsAndKeyFramesWithinTheRange) {
    auto times = readSyncFrameTimes(*s_content, 0.5, 3.5);
    ASSERT_EQ(times.size(), 4u);
    // The first segment's start is expected although it lies before 0.5, since that segment
    // overlaps the range. Segment starts are held to a tighter tolerance than the key frames
    // inside a segment.
    EXPECT_NEAR(times[0], 0, 1e-6);
    EXPECT_NEAR(times[1], 1, 1e-3);
    EXPECT_NEAR(times[2], 2, 1e-6) << "a segment start that is also a key frame appears once";
    EXPECT_NEAR(times[3], 3, 1e-3);
}

TEST_F(AnalysisFramesTest, AStreamHandsOutTheRangeAcrossSegmentsAndStopsWhenAsked) {
    SmartMaskFrameStream stream(*s_content, 1.5, 2.5, {});
    std::vector<double> times;
    while (auto frame = stream.next())
        times.push_back(frame->time);
    // Frames 45 to 75, both ends included.
    ASSERT_EQ(times.size(), 31u);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_FALSE(stream.next()) << "exhausted stays exhausted";

    std::stop_source stop;
    stop.request_stop();
    SmartMaskFrameStream stopped(*s_content, 0, 4, {});
    // A stop is reported by throwing, so that a caller can tell it from the empty result that
    // marks the end of the stream.
    EXPECT_THROW(stopped.next(stop.get_token()), CancelledError);

    // The last frame is number 119, at 3.967 s: 0.33 s from 4.3, but 0.63 s from 4.6, which is too
    // far.
    auto near = readFrameNear(*s_content, 4.3, {});
    ASSERT_TRUE(near) << "the last frame lies within half a second";
    EXPECT_NEAR(near->time, 4 - 1 / 30.0, 0.002);
    EXPECT_FALSE(readFrameNear(*s_content, 4.6, {}));
}

// Backward across the seam: 0.5–3.5 s holds 90 frames, each visited once, newest first,
// and converted as it is visited; a visit that answers false ends the pass.
TEST_F(AnalysisFramesTest, ABackwardPassVisitsEachFrameOnceNewestFirstUntilAVisitEndsIt) {
    std::vector<double> times;
    std::vector<double> windowStarts;
    readFramesBackward(
        *s_content, 0.5, 3.5, {.maxHeight = 300.0},
        [&](const AnalysisFrame& frame) {
            EXPECT_EQ(frame.image.height(), 300);
            times.push_back(frame.time);
            return true;
        },
        [&](double start) { windowStarts.push_back(start); });
    ASSERT_EQ(times.size(), 90u);
    // The end is exclusive here, unlike in readAnalysisFrames: the newest frame is 104, at 3.467
    // s, and the oldest is 15, at 0.5 s.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 3.5 - (i + 1) / 30.0, 0.002);
    // The windows start at 3, 2, 1 and 0.5; the last is cut off by the start of the range, not by
    // a key frame.
    ASSERT_EQ(windowStarts.size(), 4u) << "one window per key-frame interval";
    EXPECT_NEAR(windowStarts.front(), 3, 0.002);
    EXPECT_NEAR(windowStarts.back(), 0.5, 1e-9);

    std::vector<double> stopped;
    readFramesBackward(*s_content, 0, 4, {}, [&](const AnalysisFrame& frame) {
        stopped.push_back(frame.time);
        // The fifth visit answers false, and that frame still counts as visited. The window
        // callback may be null.
        return stopped.size() < 5;
    }, nullptr);
    EXPECT_EQ(stopped.size(), 5u);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(readFramesBackward(*s_content, 0, 4, {}, [](const AnalysisFrame&) { return true; }, nullptr,
                                    stop.get_token()),
                 CancelledError);
}

}  // namespace
}  // namespace mirovan
