/*
 * Checks the pieces drawn over the preview: the status text of a running follow, the glow around a
 * region, and the gestures of the webcam bubble. The inputs that would normally vary are passed in
 * by the tests, namely the current time, the random draws and the pointer's timestamps, so the
 * results are repeatable. The glow is also painted into an image and judged by the alpha of single
 * pixels.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "editor/model/MaskTrackingText.h"
#include "editor/preview/BubbleGestures.h"
#include "editor/preview/FollowingStatusPill.h"
#include "editor/preview/IntelligenceGlow.h"

namespace mirovan {
namespace {

TEST(FollowingStatusTests, TheEstimateCountsDown) {
    struct Case {
        double progress, elapsed;
        const char* text;
    };
    // The texts fit elapsed * (1 - progress) / progress, rounded up. Half done after 59.5 s still
    // reads 60 s, exactly 60 s switches to minutes, and 61 s already reads 2 min. At 0.03 there is
    // too little progress for an estimate.
    const Case cases[] = {
        {0.03, 10, "Estimating time\u2026"}, {0.5, 30, "About 30 s left"},  {0.5, 59.5, "About 60 s left"},
        {0.5, 60, "About 1 min left"},        {0.5, 61, "About 2 min left"}, {0.999, 5, "About 1 s left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remainingTimeText(MaskTracking{{}, c.progress, MaskMotionMode::content, 100}, 100 + c.elapsed),
                  c.text)
            << c.progress << " " << c.elapsed;
}

TEST(FollowingStatusTests, TheStatusSaysWhatTheFollowDoes) {
    using Status = FollowingStatusPill::Status;
    const MaskTracking shape{{}, 0.5, MaskMotionMode::shape, 0};
    const MaskTracking content{{}, 0.5, MaskMotionMode::content, 0};
    const MaskTracking text{{}, 0.5, MaskMotionMode::text, 0};
    // Half done, started at 0 and asked at 30 s: 30 s remain.
    const std::string estimate = " \u00b7 About 30 s left";
    struct Case {
        Status status;
        std::string text;
    };
    // The first row sets all three flags and expects the preparing text, so that state outranks
    // the others and carries no estimate. The first flag alone turns "Following shape" into
    // "Following area".
    const Case cases[] = {
        {{shape, true, true, true}, "Preparing smart masks\u2026"},
        {{content, false, true, false}, "Mask is hidden while it's being followed" + estimate},
        {{shape, true, false, false}, "Following area" + estimate},
        {{content, true, false, false}, "Following content" + estimate},
        {{shape, false, false, false}, "Following shape" + estimate},
        {{text, false, false, false}, "Finding the text" + estimate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowingStatusPill::statusText(c.status, 30), c.text);
}

TEST(IntelligenceGlowTests, MeasuresScaleWithTheRegion) {
    // Both sizes fit the shorter side divided by 100 and capped at 1, with a margin of 45 times
    // that scale: 40 gives 0.4 and 18.
    const auto small = IntelligenceGlow::measures({100, 40});
    EXPECT_DOUBLE_EQ(small.scale, 0.4);
    EXPECT_DOUBLE_EQ(small.margin, 18);
    const auto large = IntelligenceGlow::measures({400, 300});
    EXPECT_DOUBLE_EQ(large.scale, 1);
    EXPECT_DOUBLE_EQ(large.margin, 45);
}

TEST(IntelligenceGlowTests, StopsCloseTheRingWithoutASeam) {
    // One draw for each of the six inner stops. The draws 0.0 and 1.0 are pulled in to 0.02 and
    // 0.98, which leaves room for the seam's own stops at 0 and 1.
    const double draws[] = {0.9, 0.1, 0.5, 0.0, 1.0, 0.3};
    std::size_t next = 0;
    const auto stops = IntelligenceGlow::randomStops([&] { return draws[next++ % 6]; });
    ASSERT_EQ(stops.size(), 8u);
    EXPECT_EQ(stops.front().location, 0);
    EXPECT_EQ(stops.back().location, 1);
    EXPECT_EQ(stops.front().color, stops.back().color);
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) {
        EXPECT_GE(stops[i].location, 0.02);
        EXPECT_LE(stops[i].location, 0.98);
        if (i > 1) {
            EXPECT_LE(stops[i - 1].location, stops[i].location);
        }
    }
    // The seam lies between the last colour (at 0.98) and the first (at 0.02): halfway.
    const QColor last = IntelligenceGlow::kPalette[4];
    const QColor first = IntelligenceGlow::kPalette[3];
    EXPECT_NEAR(stops.front().color.redF(), (last.redF() + first.redF()) / 2, 0.01);
}

TEST(IntelligenceGlowTests, TheGlowLiesOutsideTheRegionAndTheEdgeJustInside) {
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    IntelligenceGlowPainter glow;
    glow.setRegion(QRectF(100, 60, 100, 80), std::nullopt, 0);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        glow.paint(painter, IntelligenceGlow::randomStops([] { return 0.5; }), 0);
    }
    // The region spans 100 to 200 across and 60 to 140 down, so x = 95 lies 5 pixels outside it
    // and x = 100 is its first column.
    EXPECT_GT(qAlpha(canvas.pixel(95, 100)), 0) << "glow beside the region";
    EXPECT_GT(qAlpha(canvas.pixel(100, 100)), 0) << "the edge";
    EXPECT_EQ(qAlpha(canvas.pixel(150, 100)), 0) << "the middle stays clear";
    EXPECT_EQ(qAlpha(canvas.pixel(10, 10)), 0) << "far away stays clear";
}

TEST(BubbleGesturesTests, TheDotFacesTheMiddleAndAFlickLandsInACorner) {
    EXPECT_EQ(BubbleGestures::resizeDotAlignment({0.2, 0.2}), Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(BubbleGestures::resizeDotAlignment({0.8, 0.9}), Qt::AlignLeft | Qt::AlignTop);
    // Exactly in the middle counts as the right and lower half.
    EXPECT_EQ(BubbleGestures::resizeDotAlignment({0.5, 0.5}), Qt::AlignLeft | Qt::AlignTop);

    WebcamBubble bubble;
    bubble.center = {0.5, 0.5};
    bubble.size = 0.2;
    const Size canvas{1600, 900};
    // y grows downwards, so a negative speed throws the bubble up.
    const Point landed = BubbleGestures::thrownCenter(bubble, {3000, -3000}, canvas);
    EXPECT_GT(landed.x, 0.8);
    EXPECT_LT(landed.y, 0.2);
    // A still release 0.03 from the middle snaps onto it.
    bubble.center = {0.53, 0.5};
    EXPECT_EQ(BubbleGestures::thrownCenter(bubble, {0, 0}, canvas).x, 0.5);

    PointerVelocity velocity;
    // Timestamps are handed in, so nothing waits: 50 points in 0.05 s are 1000 per second.
    const auto start = PointerVelocity::Clock::now();
    velocity.add({0, 0}, start);
    velocity.add({50, 0}, start + std::chrono::milliseconds(50));
    EXPECT_NEAR(velocity.velocity().x, 1000, 1e-6);
}

}  // namespace
}  // namespace mirovan
