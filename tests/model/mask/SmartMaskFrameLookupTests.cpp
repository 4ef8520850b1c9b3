#include <gtest/gtest.h>

#include <cmath>

#include "model/mask/SmartMaskFrames.h"

namespace mirovan {
namespace {

// Frames at the given times, side `side`, all cells outside.
SmartMaskFrames emptyFrames(std::vector<double> times, int side) {
    SmartMaskFrames frames;
    frames.side = side;
    frames.pixels.assign(times.size() * side * side, 0);
    frames.times = std::move(times);
    return frames;
}

void setCell(SmartMaskFrames& frames, size_t frame, int column, int row, uint8_t value = 255) {
    frames.pixels[frame * frames.cellsPerFrame() + static_cast<size_t>(row) * frames.side + column] = value;
}

TEST(SmartMaskFrameLookup, FrameIndexKeepsWithinAStepOfTheFrames) {
    const auto one = emptyFrames({10.0}, 1);
    const auto three = emptyFrames({0.0, 0.5, 1.0}, 1);
    struct Case {
        const SmartMaskFrames* frames;
        double t;
        std::optional<size_t> index;
    };
    const Case cases[] = {
        {&one, 9.95, 0},    {&one, 10.05, 0},     {&one, 9.94, std::nullopt}, {&one, 10.06, std::nullopt},
        {&three, 1.5, 2},   {&three, 1.51, std::nullopt}, {&three, -0.5, 0},  {&three, -0.51, std::nullopt},
        {&three, 0.4995, 1}, {&three, 0.498, 0},  {&three, NAN, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frames->frameIndex(c.t), c.index) << c.t;
    EXPECT_EQ(emptyFrames({}, 1).frameIndex(0), std::nullopt);
}

TEST(SmartMaskFrameLookup, BoundsAndCenterFollowTheFrameRegion) {
    auto frames = emptyFrames({0}, 4);
    EXPECT_FALSE(frames.boundsAt(0));
    EXPECT_FALSE(frames.centerPoint(0));
    EXPECT_TRUE(frames.anchorPoints(0).empty());
    setCell(frames, 0, 1, 2, 127);
    EXPECT_FALSE(frames.boundsAt(0));

    setCell(frames, 0, 1, 2, 128);
    frames.regions = {Rect{{0.5, 0.5}, {0.5, 0.5}}};
    EXPECT_EQ(frames.boundsAt(0), (Rect{{0.625, 0.75}, {0.125, 0.125}}));
    EXPECT_EQ(frames.centerPoint(0), (Point{0.6875, 0.8125}));
    EXPECT_EQ(frames.anchorPoints(0), (std::vector{Point{0.6875, 0.8125}}));
}

TEST(SmartMaskFrameLookup, DegenerateRegionsReadAsTheWholeFrame) {
    for (const Rect& region : {Rect{{0.5, 0.5}, {0, 0.5}}, Rect{{0.5, 0.5}, {NAN, 0.5}}, Rect{{NAN, 0}, {1, 1}}}) {
        auto frames = emptyFrames({0}, 4);
        setCell(frames, 0, 1, 2);
        frames.regions = {region};
        EXPECT_EQ(frames.boundsAt(0), (Rect{{0.25, 0.5}, {0.25, 0.25}}));
        EXPECT_EQ(frames.anchorPoints(0), (std::vector{Point{0.375, 0.625}}));
    }
}

TEST(SmartMaskFrameLookup, CenterPointIsTheMaskCellNearestTheCentroid) {
    auto frames = emptyFrames({0}, 8);
    // Two equal blobs on one row: the centroid falls between them, nearer neither.
    for (int c : {0, 1, 6, 7})
        setCell(frames, 0, c, 3);
    EXPECT_EQ(frames.centerPoint(0), (Point{1.5 / 8, 3.5 / 8}));
    // A bar one cell tall has nothing strictly beside its centre on both axes.
    EXPECT_EQ(frames.anchorPoints(0).size(), 1u);
}

TEST(SmartMaskFrameLookup, AnchorPointsAddQuadrantsHoldingATwentiethOfTheMask) {
    auto block = emptyFrames({0}, 20);
    for (int r = 5; r < 15; ++r) {
        for (int c = 5; c < 15; ++c)
            setCell(block, 0, c, r);
    }
    const auto points = block.anchorPoints(0);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0], (Point{9.5 / 20, 9.5 / 20}));  // four cells tie around the centroid
    EXPECT_LT(points[1].x, points[0].x);
    EXPECT_LT(points[1].y, points[0].y);
    EXPECT_GT(points[4].x, points[0].x);
    EXPECT_GT(points[4].y, points[0].y);

    // A bar of 20 cells with single cells off two corners: one cell is under a twentieth.
    auto bar = emptyFrames({0}, 20);
    for (int c = 0; c < 20; ++c)
        setCell(bar, 0, c, 10);
    setCell(bar, 0, 5, 5);
    setCell(bar, 0, 14, 14);
    EXPECT_EQ(bar.anchorPoints(0), (std::vector{Point{9.5 / 20, 10.5 / 20}}));
    setCell(bar, 0, 4, 4);
    EXPECT_EQ(bar.anchorPoints(0), (std::vector{Point{9.5 / 20, 10.5 / 20}, Point{4.5 / 20, 4.5 / 20}}));
}

TEST(SmartMaskFrameLookup, PresenceSpanBridgesShortHoles) {
    auto frames = emptyFrames({0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, 2);
    for (size_t f : {0, 1, 2, 3, 6, 7, 8, 9})
        setCell(frames, f, 0, 0);
    using Span = std::optional<std::pair<double, double>>;
    EXPECT_EQ(frames.presenceSpan(0.2, 0.6), (Span{{0.0, 0.9 + 0.05}}));
    EXPECT_EQ(frames.presenceSpan(0.2, 0.1), (Span{{0.0, 0.4}}));
    EXPECT_EQ(frames.presenceSpan(0.72, 0.1), (Span{{0.6, 0.9 + 0.05}}));
    EXPECT_EQ(frames.presenceSpan(0.2, -1), (Span{{0.2, 0.3}}));

    auto sparse = emptyFrames({0.0, 3.0, 10.0}, 1);
    setCell(sparse, 0, 0, 0);
    setCell(sparse, 1, 0, 0);
    EXPECT_EQ(sparse.presenceSpan(2.0, 0.6), (Span{{0.0, 10.0}}));  // between two adjacent present frames
    EXPECT_EQ(sparse.presenceSpan(5.5, 0.6), std::nullopt);
    EXPECT_EQ(emptyFrames({0.0}, 1).presenceSpan(0, 1), std::nullopt);
}

}  // namespace
}  // namespace mirovan
