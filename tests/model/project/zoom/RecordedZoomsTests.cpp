/*
 * Checks how a recording of live zoom samples becomes zoom blocks for the timeline. `at` and
 * `hold` build the samples, and `fromSamples` turns them into blocks from the phone's placement
 * and the recording's duration. The steps `zoomedRuns`, `steadyRuns`, `mergeSimilarRuns` and
 * `upperMedian` are also called on their own.
 */
#include <gtest/gtest.h>

#include "model/project/zoom/RecordedZooms.h"

namespace mirovan {
namespace {

using namespace RecordedZooms;

LiveSample at(double time, double zoom, Point focus = {0.5, 0.5}) {
    LiveSample sample;
    sample.time = time;
    sample.zoom = zoom;
    sample.focus = focus;
    return sample;
}

// 10 samples a second: `count` samples from `from` holding `zoom` on `focus`.
void hold(std::vector<LiveSample>& samples, double from, int count, double zoom, Point focus = {0.5, 0.5}) {
    for (int i = 0; i < count; ++i)
        samples.push_back(at(from + 0.1 * i, zoom, focus));
}

// The phone area starts at (250, 100) and measures 500 by 800, so the default focus (0.5, 0.5) of
// the 1000 by 1000 stage lands on the phone's centre: (500 - 250) / 500 and (500 - 100) / 800 are
// both 0.5.
const PhonePlacement kPlacement{{1000, 1000}, {{250, 100}, {500, 800}}};

TEST(RecordedZoomsTest, ZoomInThenHoldGivesOneManualBlock) {
    std::vector<LiveSample> samples;
    hold(samples, 0, 10, 1.0);
    samples.push_back(at(1.0, 1.5));
    samples.push_back(at(1.1, 1.9));
    hold(samples, 1.2, 11, 2.0);  // 1.2 … 2.2
    hold(samples, 2.3, 10, 1.0);
    auto blocks = fromSamples(samples, kPlacement, 10);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(blocks[0].start, 1.0);  // the zoom-in is included
    EXPECT_DOUBLE_EQ(blocks[0].end, 2.2);    // the last steady sample
    // The samples at 1.5 and 1.9 lengthen the block but leave no trace in its zoom.
    EXPECT_EQ(blocks[0].zoom, 2.0);
    EXPECT_EQ(blocks[0].transition, ZoomTransition::smooth);
    EXPECT_TRUE(blocks[0].isManual);
    EXPECT_FALSE(blocks[0].allowsCrop);
    EXPECT_EQ(blocks[0].origin, ZoomOrigin::edited);
    EXPECT_EQ(blocks[0].target, (Point{0.5, 0.5}));
}

// A block needs enough zoom and enough time. Zooms of 1.04 and 1.1 are too slight however steady,
// while 1.16 held for 0.9 s does give a block in the next test.
TEST(RecordedZoomsTest, RunsThatGiveNoBlock) {
    std::vector<LiveSample> unzoomed;
    hold(unzoomed, 0, 20, 1.04);
    EXPECT_TRUE(fromSamples(unzoomed, kPlacement, 5).empty());

    std::vector<LiveSample> passingThrough;
    hold(passingThrough, 0, 5, 1.0);
    hold(passingThrough, 0.5, 10, 1.1);
    hold(passingThrough, 1.5, 5, 1.0);
    EXPECT_TRUE(fromSamples(passingThrough, kPlacement, 5).empty());

    std::vector<LiveSample> brief;
    hold(brief, 0, 5, 1.0);
    hold(brief, 0.5, 3, 2.0);  // 0.2 s held
    hold(brief, 0.8, 5, 1.0);
    EXPECT_TRUE(fromSamples(brief, kPlacement, 5).empty());
}

TEST(RecordedZoomsTest, ZoomIsClampedAndAHoldToTheEndRunsToTheDuration) {
    std::vector<LiveSample> deep;
    hold(deep, 0, 10, 4.0);
    auto blocks = fromSamples(deep, kPlacement, 12.5);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].zoom, 3.0);
    EXPECT_EQ(blocks[0].end, 12.5);

    std::vector<LiveSample> slight;
    hold(slight, 0, 10, 1.16);
    hold(slight, 1.0, 2, 1.0);
    blocks = fromSamples(slight, kPlacement, 12.5);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].zoom, 1.2);
    EXPECT_DOUBLE_EQ(blocks[0].end, 0.9);
}

TEST(RecordedZoomsTest, StretchesOnNearbyPointsMergeAndAllFeedTheTarget) {
    auto twoStretches = [](Point second) {
        std::vector<LiveSample> samples;
        hold(samples, 0, 10, 2.0, {0.5, 0.5});
        samples.push_back(at(1.0, 2.0, {0.9, 0.9}));  // a quick pan away and back
        hold(samples, 1.1, 12, 2.0, second);
        return samples;
    };
    auto steady = steadyRuns(twoStretches({0.55, 0.55}));
    ASSERT_EQ(steady.size(), 2u);
    // Points 0.05 apart on each axis count as the same place, points 0.1 apart do not.
    EXPECT_EQ(mergeSimilarRuns(steady).size(), 1u);
    auto apart = twoStretches({0.6, 0.6});
    EXPECT_EQ(mergeSimilarRuns(steadyRuns(apart)).size(), 2u);
    auto blocks = fromSamples(apart, kPlacement, 10);
    // The zoom never went back to 1 in between, so two unmerged stretches still share one block.
    ASSERT_EQ(blocks.size(), 1u);
    // Upper median over both stretches (10 samples at 0.5, 11 steady ones at 0.6).
    EXPECT_NEAR(blocks[0].target.x, (0.6 * 1000 - 250) / 500, 1e-12);
}

TEST(RecordedZoomsTest, FocusIsExpressedOnThePhoneScreen) {
    std::vector<LiveSample> corner;
    hold(corner, 0, 10, 2.0, {0.25, 0.1});
    auto blocks = fromSamples(corner, kPlacement, 10);
    ASSERT_EQ(blocks.size(), 1u);
    // The focus sits exactly on the phone area's corner: (250 - 250) / 500 and (100 - 100) / 800
    // are both 0.
    EXPECT_EQ(blocks[0].target, (Point{0, 0}));

    // A placement without a phone area cannot give an endless target.
    PhonePlacement empty{{1000, 1000}, {{0, 0}, {0, 0}}};
    blocks = fromSamples(corner, empty, 10);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].target, (Point{0.5, 0.5}));
}

TEST(RecordedZoomsTest, HelpersOnTheirOwn) {
    EXPECT_EQ(upperMedian({}), 0.5);
    // Sorted, the values are 1, 2, 3, 4; an even count takes the upper of the middle two.
    EXPECT_EQ(upperMedian({3, 1, 2, 4}), 3);
    std::vector<LiveSample> samples{at(0, 1.2), at(1, 1.0), at(2, 1.3), at(3, 1.4)};
    // Ranges leave out their end index: {2, 4} covers samples 2 and 3, and the 1.0 at index 1
    // splits the runs.
    EXPECT_EQ(zoomedRuns(samples), (std::vector<IndexRange>{{0, 1}, {2, 4}}));
}

}  // namespace
}  // namespace mirovan
