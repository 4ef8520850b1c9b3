/*
 * Checks when a mask region is on screen, how strongly and where, using plain numbers and no
 * picture. Presence and position are first tested through their own functions, then through the
 * scheduled list that combines them, drops absent regions and sets the drawing order.
 */
#include <gtest/gtest.h>

#include "media/scene/paint/MaskSchedule.h"

namespace mirovan {
namespace {

// Leaves the id at its default; the ordering test relies on each region made here having a
// different one.
MaskRegion region(double start, double end, MaskTransition transition = MaskTransition::none,
                  MaskStyle style = MaskStyle::blur) {
    MaskRegion r;
    r.start = start;
    r.end = end;
    r.transition = transition;
    r.style = style;
    r.rect = {{0.2, 0.2}, {0.4, 0.2}};
    return r;
}

TEST(MaskScheduleTest, AFadeRampsOverItsFirstAndLastStretch) {
    const MaskRegion fade = region(1, 4, MaskTransition::fade);
    struct Case {
        double t;
        double presence;
    };
    for (const Case& c :
         {Case{1, 0}, Case{1.15, 0.5}, Case{1.3, 1}, Case{2.5, 1}, Case{3.7, 1}, Case{3.85, 0.5}, Case{4, 0}})
        EXPECT_NEAR(maskPresence(fade, c.t), c.presence, 1e-9) << c.t;
    // A 0.6 s region ramps over 0.2 s, a third of its length, rather than 0.3 s, so it still
    // reaches full presence.
    const MaskRegion shortFade = region(1, 1.6, MaskTransition::fade);
    EXPECT_NEAR(maskPresence(shortFade, 1.1), 0.5, 1e-9);
    EXPECT_NEAR(maskPresence(shortFade, 1.2), 1, 1e-9);
    EXPECT_EQ(maskPresence(region(1, 4), 1), 1);
    // Absent at its first instant.
    EXPECT_TRUE(scheduledMasks({fade}, 1, 1, std::nullopt).empty());
}

TEST(MaskScheduleTest, AGrowingRegionStartsAtFortyPercent) {
    const MaskRegion grow = region(0, 3, MaskTransition::grow);
    const auto half = scheduledMasks({grow}, 0.15, 0.15, std::nullopt);
    ASSERT_EQ(half.size(), 1u);
    // Halfway through the 0.3 s ramp the scale is 0.4 + 0.6 × 0.5 = 0.7, applied about the
    // region's centre.
    EXPECT_NEAR(half[0].rect.width(), 0.4 * 0.7, 1e-12);
    EXPECT_NEAR(half[0].rect.midX(), grow.rect.midX(), 1e-12);
    EXPECT_NEAR(half[0].presence, 0.5, 1e-12);
    const auto early = scheduledMasks({grow}, 1e-6, 1e-6, std::nullopt);
    EXPECT_NEAR(early[0].rect.width(), 0.4 * 0.4, 1e-6);
    EXPECT_NEAR(scheduledMasks({grow}, 1.5, 1.5, std::nullopt)[0].rect.width(), 0.4, 1e-12);
}

TEST(MaskScheduleTest, HighlightsDrawLastAndTheExcludedRegionNotAtAll) {
    const MaskRegion highlight = region(0, 5, MaskTransition::none, MaskStyle::highlight);
    const MaskRegion blur = region(0, 5);
    const MaskRegion redact = region(0, 5, MaskTransition::none, MaskStyle::redact);
    // The highlight is passed first, so its last place shows reordering, while blur and redact
    // keep their given order.
    const auto order = scheduledMasks({highlight, blur, redact}, 1, 1, std::nullopt);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].region.id, blur.id);
    EXPECT_EQ(order[1].region.id, redact.id);
    EXPECT_EQ(order[2].region.id, highlight.id);
    const auto without = scheduledMasks({highlight, blur, redact}, 1, 1, blur.id);
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(without[0].region.id, redact.id);
    // The end is exclusive: at t = 5 a region ending at 5 is gone, even without a transition.
    EXPECT_TRUE(scheduledMasks({blur}, 5, 5, std::nullopt).empty());
}

TEST(MaskScheduleTest, TrackedRegionsFollowTheDecodedFramesTime) {
    MaskRegion tracked = region(0, 10);
    tracked.track = {{0, {{0, 0}, {0.1, 0.1}}}, {2, {{0.4, 0.2}, {0.3, 0.1}}}};
    // Outside the track's keys the nearest end's rectangle holds; nothing is extrapolated.
    EXPECT_EQ(maskRectAt(tracked, -1), tracked.track[0].rect);
    EXPECT_EQ(maskRectAt(tracked, 5), tracked.track[1].rect);
    const Rect mid = maskRectAt(tracked, 1);
    EXPECT_DOUBLE_EQ(mid.minX(), 0.2);
    EXPECT_DOUBLE_EQ(mid.width(), 0.2);
    // The two times differ on purpose: the track is read at the third argument, 1, whereas 1.5
    // would put the left edge at 0.3.
    EXPECT_EQ(scheduledMasks({tracked}, 1.5, 1, std::nullopt)[0].rect, mid);
    const MaskRegion still = region(0, 10);
    EXPECT_EQ(scheduledMasks({still}, 1.5, 1, std::nullopt)[0].rect, still.rect);
}

}  // namespace
}  // namespace mirovan
