/*
 * Pins down the arithmetic of the timeline's layout with plain numbers, without a window or a
 * model. The cases cover the scale between seconds and points, the choice and order of lanes,
 * heights, and how zooming, revealing and scrolling move the view. The scale is the base of the
 * others: x is 12 plus the time multiplied by the points per second.
 */
#include "editor/timeline/TimelineLayout.h"

#include <gtest/gtest.h>


namespace mirovan {
namespace {

using namespace TimelineLayout;

TEST(TimelineLayoutTest, TheScaleFitsTheEditBetweenTwoInsets) {
    // The insets take 12 points on each side: (1024 − 24) / 10 s = 100 points per second, and 10 s
    // lies at 12 + 1000 = 1012. The last argument is the zoom, which multiplies that.
    auto fit = fitScale(1024, 10, std::nullopt, 1);
    EXPECT_DOUBLE_EQ(fit.scale.pointsPerSecond, 100);
    EXPECT_DOUBLE_EQ(fit.scale.xForTime(10), 1012);
    EXPECT_DOUBLE_EQ(fitScale(1024, 10, std::nullopt, 3).scale.pointsPerSecond, 300);
    // An empty edit counts as 0.1 s; a canvas under 25 points fits 1 point.
    EXPECT_DOUBLE_EQ(fitScale(1024, 0, std::nullopt, 1).fitPointsPerSecond, 10000);
    EXPECT_DOUBLE_EQ(fitScale(20, 10, std::nullopt, 1).fitPointsPerSecond, 0.1);
    // The laid-out duration keeps the scale while the edit shrinks under the pointer.
    EXPECT_DOUBLE_EQ(fitScale(1024, 5, 10.0, 1).fitPointsPerSecond, 100);
    // The longer of the two durations sets the scale, so an edit that grows past the laid-out 10 s
    // still fits: 1000 / 20 = 50.
    EXPECT_DOUBLE_EQ(fitScale(1024, 20, 10.0, 1).fitPointsPerSecond, 50);
}

TEST(TimelineLayoutTest, TheScaleMapsTimeZeroToTheInset) {
    const TimelineScale scale{50, 12};
    EXPECT_DOUBLE_EQ(scale.xForTime(0), 12);
    EXPECT_DOUBLE_EQ(scale.timeForX(12), 0);
    // Left of the inset the time is not clamped: (5 − 12) / 50 = −0.14 s.
    EXPECT_LT(scale.timeForX(5), 0);
}

TEST(TimelineLayoutTest, OneAudioLaneShowsWithoutSoundTheOnePlacedFirst) {
    using L = TimelineLane;
    struct Case {
        std::string order;
        LaneContent content;
        std::vector<L> shown;
    };
    // The flags stand in the order phone, mic, captions, camera, takes; the fifth brings the
    // camera lane along with the takes lane. An unknown name in the order is dropped, and lanes it
    // doesn't name follow in their usual order.
    const std::vector<Case> cases{
        {"", {}, {L::clip, L::phone, L::music, L::zoom, L::masks, L::taps}},
        {"mic,phone", {}, {L::mic, L::clip, L::music, L::zoom, L::masks, L::taps}},
        {"", {true, true}, {L::clip, L::phone, L::mic, L::music, L::zoom, L::masks, L::taps}},
        {"", {false, true}, {L::clip, L::mic, L::music, L::zoom, L::masks, L::taps}},
        {"", {true, false, true, false, true},
         {L::clip, L::phone, L::music, L::zoom, L::masks, L::captions, L::camera, L::takes, L::taps}},
        {"taps,nothing,clip", {true, false, false, true},
         {L::taps, L::clip, L::phone, L::music, L::zoom, L::masks, L::camera}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleLanes(LaneOrder::decodeOrder(c.order), c.content), c.shown) << c.order;
}

TEST(TimelineLayoutTest, TheFitHeightFollowsSourcesCaptionsCameraAndMasks) {
    EXPECT_DOUBLE_EQ(fitHeight(0, {}, maskLaneHeight(0, false)), 64);
    // 114 + 138 + 74 = 326; of the mask lane's 114 points, what exceeds 40 is added.
    EXPECT_DOUBLE_EQ(fitHeight(2, {true, true, true, true, true}, maskLaneHeight(3, false)), 114 + 46 * 3 + 114 - 40);
    EXPECT_DOUBLE_EQ(maskLaneHeight(3, true), 24);
    EXPECT_DOUBLE_EQ(maskLaneHeight(3, false), 114);
}

TEST(TimelineLayoutTest, PinchingStaysWithinOneAndTwentyFour) {
    EXPECT_DOUBLE_EQ(pinchZoom(1, 0.5), 1);
    EXPECT_DOUBLE_EQ(pinchZoom(20, 4), 24);
    // The pinch factor is damped by the power 0.8, so doubling the fingers' distance zooms by
    // about 1.74.
    EXPECT_NEAR(pinchZoom(2, 2), 2 * std::pow(2, 0.8), 1e-12);
}

TEST(TimelineLayoutTest, ZoomingKeepsThePlayheadOrTheCentreInPlace) {
    // Scrolled to 100, 500 wide, 10 points per second. The playhead is 212 − 100 = 112 points into
    // the view, and 412 − 112 = 300 keeps it there.
    TimelineViewport viewport{100, 500, 10, std::nullopt};
    // The playhead at 20 s sits at x 212; doubling the zoom puts it at 412.
    EXPECT_DOUBLE_EQ(*anchoredScroll(viewport, 1, 2, 20), 300);
    // Off screen: the centre (x 350 → 688) stays.
    EXPECT_DOUBLE_EQ(*anchoredScroll(viewport, 1, 2, 100), 438);
    // A pending start is consumed once.
    viewport.pendingStart = 10;
    // 10 s is now 200 + 12 points along, and the view starts 24 points before it.
    EXPECT_DOUBLE_EQ(*anchoredScroll(viewport, 1, 2, 20), 200 + 12 - 24);
    EXPECT_FALSE(viewport.pendingStart);
    TimelineViewport unlaid;
    EXPECT_FALSE(anchoredScroll(unlaid, 1, 2, 0));
}

TEST(TimelineLayoutTest, RevealingPadsShortRanges) {
    auto tiny = reveal(0, 0.05, 10, 1024);
    EXPECT_DOUBLE_EQ(tiny.start, 0);  // never negative
    EXPECT_DOUBLE_EQ(tiny.zoom, 24);  // 1000 / (10 × 0.25) = 400, capped
    auto range = reveal(10, 18, 10, 1024);
    // The 8 s range gets 1 s on each side, so 10 s must fill 1000 points: 1000 / (10 × 10) = 10.
    EXPECT_DOUBLE_EQ(range.zoom, 10);
    EXPECT_DOUBLE_EQ(range.start, 9);
}

TEST(TimelineLayoutTest, TheScrollWindowMovesInHalfWidthSteps) {
    EXPECT_EQ(TimelineScroll::windowFor(0, 100), (XRange{0, 640}));
    // Steps are 400 points here: 1000 rounds down to 800, and the window runs from one step before
    // that to two widths after it. It changes at 1200, not at 1199, so small scrolls keep the same
    // window. A width of 100 still gets 640 points.
    EXPECT_EQ(TimelineScroll::windowFor(1000, 800), (XRange{400, 2400}));
    EXPECT_EQ(TimelineScroll::windowFor(1199, 800), (XRange{400, 2400}));
    EXPECT_EQ(TimelineScroll::windowFor(1200, 800), (XRange{800, 2800}));
}

}  // namespace
}  // namespace mirovan
