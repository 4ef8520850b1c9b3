/*
 * Checks the arithmetic behind recording times and picture sizes. Times are passed in as plain
 * numbers, so nothing waits for a real clock; both clocks keep state between calls, and each
 * expectation builds on the calls before it.
 */
#include "media/recording/RecordingClocks.h"
#include "media/recording/RecordingSettings.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(RecordingClocksTests, PausableClockMeasuresRecordingTimeWithoutPauses) {
    PausableClock clock;
    EXPECT_EQ(clock.elapsed(50), 0);
    clock.pause(50);  // before the start: nothing
    EXPECT_FALSE(clock.isPaused());
    clock.begin(100);
    clock.begin(105);  // a second begin keeps the first start
    clock.pausedTotal = 4;
    clock.pause(110);
    clock.pause(112);  // pausing twice keeps the first pause
    // While paused, time stands still at the first pause: 110 − 100 − 4 = 6, whatever the time
    // asked for. The resume adds 115 − 110 = 5 to the total, so 120 gives 120 − 100 − 9 = 11.
    EXPECT_EQ(clock.elapsed(200), 6);
    clock.resume(115);
    EXPECT_EQ(clock.pausedTotal, 9);
    EXPECT_EQ(clock.elapsed(120), 11);
    EXPECT_EQ(clock.recordingTime(120), 11);
    // Times before the start give 0, not a negative number.
    EXPECT_EQ(clock.recordingTime(90), 0);

    PausableClock future;
    future.begin(300);
    EXPECT_EQ(future.elapsed(200), 0);
}

TEST(RecordingClocksTests, SourceClockFollowsTheLeastDelayedArrivalAndReanchors) {
    SourceClock clock;
    // The offset is arrival minus stamp, and the smallest one is kept: 50.05 − 10.0 = 40.05. The
    // next packet would give 40.20, so it counts as 0.15 s late and is mapped to 10.1 + 40.05 =
    // 50.15.
    EXPECT_DOUBLE_EQ(clock.map(10.0, 50.05), 50.05);
    EXPECT_DOUBLE_EQ(clock.map(10.1, 50.30), 50.15);
    EXPECT_DOUBLE_EQ(clock.map(10.2, 50.25), 50.25);
    EXPECT_DOUBLE_EQ(*clock.offset, 40.05);
    // The stamps went backwards (the source restarted).
    EXPECT_DOUBLE_EQ(clock.map(3.0, 60.0), 60.0);
    EXPECT_DOUBLE_EQ(*clock.offset, 57.0);
    // More than half a second behind its arrival: mapped to the arrival.
    EXPECT_DOUBLE_EQ(clock.map(3.1, 60.9), 60.9);
    EXPECT_DOUBLE_EQ(*clock.offset, 57.8);
}

TEST(RecordingClocksTests, OutputSizeFollowsTheResolutionRule) {
    struct Case {
        RecordingResolution resolution;
        Size canvas;
        double scale;
        std::optional<PixelSize> expected;
    };
    // The numbered resolutions set the short side and ignore the scale: 1280 × 1080 / 800 = 1728.
    // The window size is canvas times scale, made even: 1001 becomes 1000 and 3 becomes 2, while
    // 1.5 goes up to 2. A side of 1 would end at 0, so there is no size.
    const Case cases[] = {
        {RecordingResolution::p1080, {1280, 800}, 2, PixelSize{1728, 1080}},
        {RecordingResolution::p1440, {1280, 800}, 2, PixelSize{2304, 1440}},
        {RecordingResolution::p2160, {1280, 800}, 1, PixelSize{3456, 2160}},
        {RecordingResolution::window, {1280, 800}, 2, PixelSize{2560, 1600}},
        {RecordingResolution::window, {1001, 1001}, 1, PixelSize{1000, 1000}},
        {RecordingResolution::p1080, {800, 1280}, 2, PixelSize{1080, 1728}},
        {RecordingResolution::window, {0, 100}, 1, std::nullopt},
        {RecordingResolution::window, {100, -1}, 1, std::nullopt},
        {RecordingResolution::window, {1, 1}, 1, std::nullopt},
        {RecordingResolution::window, {3, 3}, 1, PixelSize{2, 2}},
        {RecordingResolution::window, {2.5, 1.5}, 1, PixelSize{2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputSize(c.resolution, Rect{{0, 0}, c.canvas}, c.scale), c.expected)
            << c.canvas.width << "x" << c.canvas.height;
}

}  // namespace
}  // namespace mirovan
