/*
 * Checks following an object through a recording, cleaning the followed frames, and the selector
 * behind single picks and text reading. A prompt goes to SmartMaskTracker::track, which gives
 * cells for each kept frame, and cleanTrackedFrames then fits outlines for a click or boxes for a
 * box; both report to one progress scale, split at 0.85. The disc's known centre is the measure
 * for the results. The selector tests count encoder runs and text reads to show what is
 * remembered. The suite shares one recording and one model folder.
 */
#include "analysis/smartmask/SmartMaskTracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/resource.h>

#include "analysis/smartmask/ContractModels.h"
#include "analysis/smartmask/DiscRecording.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "analysis/smartmask/SmartMaskSelector.h"
#include "media/project/ScrollingListRecording.h"
#include "analysis/smartmask/TrackedFramesCleaning.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/Task.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;

class SmartMaskFollowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new TemporaryFolder;
        s_content = new ProjectContent(testing::makeDiscRecording(s_folder->path(), 4, 4));
        // Installed once for the suite; the first load compiles the copies, and later ones can
        // reuse them.
        testing::installContractModels(s_folder->path() / "models");
    }
    // The content is deleted before the folder that holds its recording.
    static void TearDownTestSuite() {
        delete s_content;
        delete s_folder;
    }
    // Each call uses a new folder object and so loads the networks again. In a call such as
    // track(..., *models(), ...) the returned pointer lives until the whole expression ends, which
    // keeps the networks alive for the run.
    std::shared_ptr<const SmartMaskModels> models() const {
        return SmartMaskModelFolder(s_folder->path() / "models").load();
    }
    // A prompt with no box and a single positive click on the disc's centre at that time.
    static SmartMaskPrompt clickOnDisc(double time) {
        return SmartMaskPrompt{time, std::nullopt, {{testing::discCentre(time), true}}, std::nullopt};
    }
    static TemporaryFolder* s_folder;
    static ProjectContent* s_content;
};
TemporaryFolder* SmartMaskFollowTest::s_folder = nullptr;
ProjectContent* SmartMaskFollowTest::s_content = nullptr;

TEST_F(SmartMaskFollowTest, TheMaskFollowsTheDiscForwardAndBackwardFromThePromptedFrame) {
    std::vector<double> reports;
    SmartMaskFrames frames = SmartMaskTracker::track(clickOnDisc(2.0), 0, 4, *s_content, *models(), std::nullopt,
                                                     [&](double fraction) { reports.push_back(fraction); });
    ASSERT_GE(frames.frameCount(), 100u) << "the disc keeps moving, so hardly a frame is skipped";
    EXPECT_EQ(frames.side, 256);
    EXPECT_TRUE(frames.outlines.empty());
    EXPECT_LT(frames.times.front(), 0.05);
    EXPECT_GT(frames.times.back(), 3.9);
    // The search looks for a time that is not smaller than the one before it. Finding none means
    // the times strictly rise, although the frames were followed in two directions from the
    // prompt.
    EXPECT_EQ(std::adjacent_find(frames.times.begin(), frames.times.end(), std::greater_equal<>()), frames.times.end())
        << "each frame once: the prompted one, and those where the backward reading starts a new piece";
    for (size_t i = 0; i < frames.frameCount(); ++i) {
        auto bounds = frames.boundsAt(frames.times[i]);
        ASSERT_TRUE(bounds) << frames.times[i];
        Point expected = testing::discCentre(frames.times[i]);
        // The tolerance is one and a half cells of the 256 across the frame.
        EXPECT_NEAR(bounds->midX(), expected.x, 1.5 / 256) << "time " << frames.times[i];
        EXPECT_NEAR(bounds->midY(), expected.y, 1.5 / 256) << "time " << frames.times[i];
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), 0);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // Following ends at 0.85 and leaves the rest of the scale to the cleaning, whose reports carry
    // on from there.
    EXPECT_NEAR(reports.back(), 0.85, 1e-9);
}

TEST_F(SmartMaskFollowTest, ABoxOnlyPromptKeepsItsBoxOnTheConditioningFrameAndRangesClampThePrompt) {
    Point centre = testing::discCentre(3.0);
    // The time 9.0 lies outside the range 2.9 to 3.0, so the prompt is moved to 3.0. That is why
    // the box is placed around the disc's centre at 3.0.
    SmartMaskPrompt box{9.0, Rect{{centre.x - 0.1, 0.45}, {0.2, 0.1}}, {}, std::nullopt};
    SmartMaskFrames frames = SmartMaskTracker::track(box, 2.9, 3.0, *s_content, *models(), std::nullopt, {});
    ASSERT_FALSE(frames.times.empty());
    EXPECT_NEAR(frames.times.back(), 3.0, 0.002) << "a prompt after the end is taken at the end";
    auto last = frames.cellsOf(frames.frameCount() - 1);
    // Row 128 and the disc's own column lie inside the box and must be fully set; cell 0, the
    // frame's corner, lies outside and must be clear.
    EXPECT_EQ(last[size_t(0.5 * 256) * 256 + size_t(centre.x * 256)], 255);
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(frames.regionOf(frames.frameCount() - 1), (Rect{{0, 0}, {1, 1}}));
}

TEST_F(SmartMaskFollowTest, AClickedObjectGetsItsOutlineFittedOnEveryFrameAndABoxBecomesSteadyBoxes) {
    const SmartMaskFrames tracked =
        SmartMaskTracker::track(clickOnDisc(1.5), 1, 2, *s_content, *models(), std::nullopt, {});
    std::vector<double> reports;
    // The same prompt goes to both steps, because it decides what the cleaning makes of the cells:
    // outlines for a click, boxes for a box.
    const SmartMaskFrames outlined = cleanTrackedFrames(clickOnDisc(1.5), tracked, *s_content,
                                                        [&](double fraction) { reports.push_back(fraction); });
    ASSERT_EQ(outlined.frameCount(), tracked.frameCount());
    // Sizes are settled here because the loop indexes outlines by frame.
    ASSERT_EQ(outlined.outlines.size(), outlined.frameCount());
    for (std::size_t i = 0; i < outlined.frameCount(); ++i) {
        ASSERT_TRUE(outlined.outlines[i]) << "frame " << i;
        const Point centre = testing::discCentre(outlined.times[i]);
        EXPECT_NEAR(outlined.outlines[i]->rect.midX(), centre.x, 2.0 / 256) << "frame " << i;
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_GE(reports.front(), 0.85);
    EXPECT_NEAR(reports.back(), 1, 0.01);

    const Point centre = testing::discCentre(1.5);
    const SmartMaskPrompt box{1.5, Rect{{centre.x - 0.1, 0.45}, {0.2, 0.1}}, {}, std::nullopt};
    const SmartMaskFrames boxTracked = SmartMaskTracker::track(box, 1, 2, *s_content, *models(), std::nullopt, {});
    const SmartMaskFrames boxed = cleanTrackedFrames(box, boxTracked, *s_content, {});
    // For a box the change shows in the cells themselves, so the check compares pixels and then
    // bounds, not outlines.
    EXPECT_NE(boxed.pixels, boxTracked.pixels) << "the disc's round cells become a box's";
    for (std::size_t i = 0; i < boxed.frameCount(); ++i) {
        const auto bounds = boxed.boundsAt(boxed.times[i]);
        ASSERT_TRUE(bounds) << "frame " << i;
        EXPECT_NEAR(bounds->midX(), testing::discCentre(boxed.times[i]).x, 2.0 / 256) << "frame " << i;
    }
}

// Processor time of every thread of the process, which a busy machine does not stretch.
double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and kernel time are added, whole seconds and microseconds apart: 1 s with 250000 µs and
    // 0 s with 500000 µs make 1.75.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

TEST_F(SmartMaskFollowTest, AStoppedFollowEndsTheRunningNetworkGivesNothingAndLeavesTheCoresIdle) {
    TemporaryFolder slow;
    // Only the encoder is swapped for the slow one; the other networks stay as installed.
    testing::installContractModels(slow.path(), {{"FrameEncoder.onnx", "FrameEncoder-slow.onnx"}});
    auto slowModels = SmartMaskModelFolder(slow.path()).load();
    std::stop_source stop;
    // Taken after the load, so the cost of compiling the networks does not count towards the
    // limits below.
    const double before = processSeconds();
    // The thread waits for processor time, not for the clock, so the stop arrives once the encoder
    // is computing even when the machine is slow to start it.
    std::thread stopper([&] {
        // Reading the first frame costs milliseconds; work beyond that is the slow encoder's.
        while (processSeconds() - before < 0.3)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop.request_stop();
    });
    EXPECT_THROW(SmartMaskTracker::track(clickOnDisc(1.0), 0, 4, *s_content, *slowModels, std::nullopt, {},
                                         stop.get_token()),
                 CancelledError);
    // Joined before the next measurement, since the thread refers to stop and before and uses a
    // little processor time itself.
    stopper.join();
    // One slow encoder run alone is tens of processor-seconds.
    EXPECT_LT(processSeconds() - before, 1.0);

    // Nothing computes on once the follow has given up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double settled = processSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // At most 0.05 processor-seconds in half a second is a tenth of one core, far less than a
    // network still running would use.
    EXPECT_LT(processSeconds() - settled, 0.05);
}

TEST_F(SmartMaskFollowTest, PicksOnOneFrameEncodeItOnceAndLevelsCoverPartsOfTheFrame) {
    SmartMaskModelFolder folder(s_folder->path() / "models");
    SmartMaskSelector selector(folder);
    PickedMask first = selector.select(clickOnDisc(1.0), *s_content);
    ASSERT_EQ(first.pixels.size(), 65536u);
    EXPECT_LT(first.region.width(), 0.8) << "a small object is refined in a crop";
    EXPECT_FALSE(first.image.isNull());
    EXPECT_EQ(selector.encodings(), 2) << "the frame, then the crop around the disc";
    // A further click that leaves the object where it was costs no encoder run at all.
    SmartMaskPrompt again = clickOnDisc(1.0);
    // A negative click far from the disc, so the mask and hence the crop stay the same and both
    // encodings can be used again.
    again.clicks.push_back({{0.9, 0.9}, false});
    PickedMask second = selector.select(again, *s_content);
    EXPECT_EQ(selector.encodings(), 2);
    EXPECT_EQ(second.region, first.region);
    EXPECT_EQ(second.pixels, first.pixels);
    // A millisecond's difference is enough to encode both the frame and its crop again, which
    // takes the count from 2 to 4.
    selector.select(clickOnDisc(1.001), *s_content);
    EXPECT_EQ(selector.encodings(), 4) << "times are compared exactly";

    // Asked at the time just picked, so the remembered features serve and the count stays at 4.
    auto coverage = selector.levelCoverage(clickOnDisc(1.001), *s_content);
    for (double share : coverage) {
        EXPECT_GT(share, 0.0);
        // The whole disc covers about 0.014 of the frame (2827 of 204800 px), so each share has to
        // be small but not zero.
        EXPECT_LT(share, 0.1);
    }
    EXPECT_EQ(selector.encodings(), 4);
    EXPECT_ANY_THROW(selector.select(clickOnDisc(5.0), *s_content)) << "no frame near the time";
}

TEST_F(SmartMaskFollowTest, TextIsReadOncePerTimeOnATallPictureApartFromTheFeatures) {
    // A recording 1280 high: the networks see it at 1024, the text reader whole.
    TemporaryFolder listFolder;
    const ProjectContent list = ProjectContent::load(test::scrollingListRecording(listFolder.path()));
    SmartMaskModelFolder folder(s_folder->path() / "models");
    SmartMaskSelector selector(folder);
    std::vector<int> heights;
    auto reader = [&heights](const QImage& picture) {
        heights.push_back(picture.height());
        return std::vector<TextLine>{{"Total", {{0.1, 0.2}, {0.3, 0.05}}}};
    };
    const auto lines = selector.recognizeText(list, 1.0, reader);
    ASSERT_EQ(lines.size(), 1u);
    // One entry means one read, and its value is the recording's full height, not the networks'
    // 1024.
    EXPECT_EQ(heights, std::vector<int>{int(test::kScrollingListHeight)});

    SmartMaskPrompt click{1.0, std::nullopt, {{{0.5, 0.5}, true}}, std::nullopt};
    // Picking at the same time stores features for that frame between two text requests, which
    // would expose a memory shared by both.
    selector.select(click, list);
    EXPECT_EQ(selector.recognizeText(list, 1.0, reader), lines) << "the features did not replace the text";
    EXPECT_EQ(selector.textReads(), 1);
    selector.recognizeText(list, 1.001, reader);
    EXPECT_EQ(selector.textReads(), 2) << "times are compared exactly";
    EXPECT_ANY_THROW(selector.recognizeText(list, 60.0, reader)) << "no frame near the time";
    EXPECT_EQ(selector.recognizeText(list, 1.001, reader), lines) << "a failed read keeps what was remembered";
    // Neither the failed request nor the repeated one at 1.001 counts as a read.
    EXPECT_EQ(selector.textReads(), 2);
}

}  // namespace
}  // namespace mirovan
