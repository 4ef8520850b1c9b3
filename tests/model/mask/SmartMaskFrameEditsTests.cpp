#include <gtest/gtest.h>

#include "model/mask/SmartMaskFrameEdits.h"

namespace mirovan {
namespace {

// Frames whose cells all hold `fill + frame index`, so each result frame names its source.
SmartMaskFrames marked(std::vector<double> times, int side, uint8_t fill) {
    SmartMaskFrames frames;
    frames.side = side;
    for (size_t i = 0; i < times.size(); ++i)
        frames.pixels.insert(frames.pixels.end(), side * side, static_cast<uint8_t>(fill + i));
    frames.times = std::move(times);
    return frames;
}

std::vector<int> firstCells(const SmartMaskFrames& frames) {
    std::vector<int> cells;
    for (size_t i = 0; i < frames.frameCount(); ++i)
        cells.push_back(frames.cellsOf(i)[0]);
    return cells;
}

const Rect kWhole{{0, 0}, {1, 1}};

TEST(SmartMaskFrameEdits, ClearingEmptiesTheSpanButKeepsPromptFrames) {
    auto frames = marked({1.0, 1.5, 2.0, 2.5}, 2, 200);
    frames.outlines = {SmartMaskOutline{{{0, 0}, {1, 1}}, 0}};
    const auto cleared = clearingFrames(frames, 1.0, 2.0, std::vector{1.5, 9.0});
    EXPECT_EQ(firstCells(cleared), (std::vector{0, 201, 0, 203}));
    EXPECT_EQ(cleared.outlines, (std::vector<std::optional<SmartMaskOutline>>(4)));
    EXPECT_EQ(cleared.regions, std::vector(4, kWhole));
    EXPECT_EQ(cleared.times, frames.times);

    SmartMaskFrames none;
    none.side = 4;
    none.regions = {kWhole};
    const auto clearedNone = clearingFrames(none, 0, 1, {});
    EXPECT_TRUE(clearedNone.regions.empty());
    EXPECT_EQ(clearedNone.side, 4);
}

TEST(SmartMaskFrameEdits, ReplacingRefillsTheCoveredSpanFromTheOtherRecord) {
    const auto frames = marked({0.5, 1.0, 2.0, 3.0, 3.5}, 2, 10);
    auto other = marked({2.0, 2.5}, 2, 100);
    other.regions = {Rect{{0.1, 0.1}, {0.5, 0.5}}};
    const auto replaced = replacingFrames(frames, 1.0, 3.0, other);
    EXPECT_EQ(replaced.times, (std::vector{0.5, 1.0, 2.0, 2.5, 3.0, 3.5}));
    EXPECT_EQ(firstCells(replaced), (std::vector{10, 0, 100, 101, 0, 14}));
    EXPECT_EQ(replaced.regions[2], (Rect{{0.1, 0.1}, {0.5, 0.5}}));
    EXPECT_EQ(replaced.regions[3], kWhole);
    EXPECT_EQ(replaced.outlines.size(), 6u);

    struct Case {
        const char* other;
        SmartMaskFrames record;
    };
    for (const Case& c : {Case{"after the span", marked({4.0, 5.0}, 2, 100)}, Case{"no frames", marked({}, 2, 0)},
                          Case{"another side", marked({2.0}, 3, 100)}}) {
        const auto emptied = replacingFrames(frames, 1.0, 3.0, c.record);
        EXPECT_EQ(emptied.times, frames.times) << c.other;
        EXPECT_EQ(firstCells(emptied), (std::vector{10, 0, 0, 0, 14})) << c.other;
    }
}

// Frames of side 10 whose masks are one row of cells from `fromColumn` to `toColumn`.
SmartMaskFrames bars(std::vector<std::pair<int, int>> columns, std::vector<double> times) {
    SmartMaskFrames frames;
    frames.side = 10;
    frames.times = std::move(times);
    for (const auto& [from, to] : columns) {
        std::vector<uint8_t> cells(100, 0);
        for (int c = from; c <= to; ++c)
            cells[50 + c] = 255;
        frames.pixels.insert(frames.pixels.end(), cells.begin(), cells.end());
    }
    frames.outlines = {SmartMaskOutline{{{0.1, 0.5}, {0.2, 0.1}}, 0}, std::nullopt};
    return frames;
}

TEST(SmartMaskFrameEdits, InterpolatingAddsShiftedCopiesOfTheNearerFrame) {
    const auto frames = bars({{1, 2}, {5, 6}}, {0.0, 1.0});  // box centres at x 0.2 and 0.6
    const auto added = interpolatingFrames(frames, std::vector{0.25, 0.75});
    EXPECT_EQ(added.times, (std::vector{0.0, 0.25, 0.75, 1.0}));
    EXPECT_TRUE(std::ranges::equal(added.cellsOf(1), frames.cellsOf(0)));
    EXPECT_TRUE(std::ranges::equal(added.cellsOf(2), frames.cellsOf(1)));
    EXPECT_NEAR(added.regions[1].minX(), 0.1, 1e-12);
    EXPECT_NEAR(added.regions[2].minX(), -0.1, 1e-12);
    EXPECT_EQ(added.regions[1].size, kWhole.size);
    EXPECT_TRUE(added.outlines.empty());

    // Nothing to add: a still mask, or times outside the frames.
    EXPECT_EQ(interpolatingFrames(bars({{1, 2}, {1, 2}}, {0.0, 1.0}), std::vector{0.5}), bars({{1, 2}, {1, 2}}, {0.0, 1.0}));
    EXPECT_EQ(interpolatingFrames(frames, std::vector{-0.5, 1.0, 2.0}), frames);
}

TEST(SmartMaskFrameEdits, InterpolatingIntoRoomReservedInThePixelsKeepsEveryFrameInItsPlace) {
    // Four frames moving right; copies land in every gap, given out of order, two at one time
    // and one at a followed frame's own time, taken from the frames before and after them.
    const auto moving = bars({{0, 0}, {2, 2}, {4, 4}, {6, 6}}, {0.0, 1.0, 2.0, 3.0});
    struct Expected {
        double time;
        size_t source;
    };
    const std::vector<Expected> expected{{0.0, 0}, {0.2, 0}, {1.0, 1}, {1.0, 1}, {1.9, 2}, {2.0, 2},
                                         {2.6, 3}, {2.6, 3}, {3.0, 3}};
    for (const bool reserved : {false, true}) {
        SmartMaskFrames frames = moving;
        if (reserved)
            frames.pixels.reserve(frames.pixels.size() * 3);
        const uint8_t* const buffer = frames.pixels.data();
        const auto added = interpolatingFrames(std::move(frames), std::vector{2.6, 0.2, 1.9, 1.0, 2.6});
        ASSERT_EQ(added.frameCount(), expected.size());
        if (reserved) {
            EXPECT_EQ(added.pixels.data(), buffer) << "merged where the cells already were";
        }
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(added.times[i], expected[i].time) << i;
            EXPECT_TRUE(std::ranges::equal(added.cellsOf(i), moving.cellsOf(expected[i].source))) << i;
        }
        EXPECT_EQ(added.regions[0], kWhole);
        EXPECT_NEAR(added.regions[1].minX(), 0.2 * 0.2, 1e-12) << "shifted along the motion from frame 0";
        EXPECT_NEAR(added.regions[4].minX(), -0.1 * 0.2, 1e-12) << "shifted back from frame 2";
    }
}

// A frame of side 8 with the given inside cells (column, row).
SmartMaskFrames cellsFrame(std::initializer_list<std::pair<int, int>> cells) {
    SmartMaskFrames frames;
    frames.side = 8;
    frames.times = {0};
    frames.pixels.assign(64, 0);
    for (const auto& [c, r] : cells)
        frames.pixels[r * 8 + c] = 255;
    return frames;
}

std::vector<std::pair<int, int>> insideCells(const SmartMaskFrames& frames) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (frames.pixels[r * 8 + c] >= 128)
                cells.push_back({c, r});
        }
    }
    return cells;
}

TEST(SmartMaskFrameEdits, RebuildsAnLShapeAsItsBoxOrItsHull) {
    const auto l = cellsFrame({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}});
    std::vector<std::pair<int, int>> box;
    std::vector<std::pair<int, int>> hull;  // the L and the triangle up to its slanted edge, edge included
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 5; ++c) {
            box.push_back({c, r});
            if (c - r <= 1)
                hull.push_back({c, r});
        }
    }
    EXPECT_EQ(insideCells(rebuildShapes(l, true)), box);
    EXPECT_EQ(insideCells(rebuildShapes(l, false)), hull);
    EXPECT_EQ(rebuildShapes(l, false).times, l.times);
}

TEST(SmartMaskFrameEdits, HullsAreDrawnPerFourConnectedPart) {
    using Cells = std::vector<std::pair<int, int>>;
    // Two blobs: each gets its own hull, the space between stays empty.
    EXPECT_EQ(insideCells(rebuildShapes(cellsFrame({{1, 1}, {2, 1}, {1, 2}, {5, 5}}), false)),
              (Cells{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {5, 5}}));
    // Cells touching at a corner are two parts, each filled as its own square.
    EXPECT_EQ(insideCells(rebuildShapes(cellsFrame({{1, 1}, {2, 2}}), false)), (Cells{{1, 1}, {2, 2}}));
    EXPECT_EQ(insideCells(rebuildShapes(cellsFrame({{3, 3}}), false)), (Cells{{3, 3}}));
}

TEST(SmartMaskFrameEdits, ConvexHullDropsCollinearAndInnerPoints) {
    EXPECT_EQ(convexHull({{0, 0}, {2, 2}, {1, 1}}), (std::vector<HullPoint>{{0, 0}, {2, 2}}));
    EXPECT_EQ(convexHull({{3, 1}, {0, 0}}), (std::vector<HullPoint>{{0, 0}, {3, 1}}));
    EXPECT_EQ(convexHull({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {1, 0}, {0, 0}}),
              (std::vector<HullPoint>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_EQ(convexHull({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), (std::vector<HullPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

}  // namespace
}  // namespace mirovan
