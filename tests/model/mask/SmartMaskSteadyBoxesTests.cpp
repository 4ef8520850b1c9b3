/*
 * Checks how boxes found frame by frame are steadied over time, first the helpers for single edges
 * and then steadyBoxes as a whole. An edge is a series of timed samples that is either followed,
 * held at its old value or declared ended, and an ended edge takes the outline away from that
 * frame on. The whole-track tests paint boxes into frames of side 100 and compare the resulting
 * outlines with the cells returned beside them.
 */
#include <gtest/gtest.h>

#include "SmartMaskTestFrames.h"
#include "model/mask/SmartMaskSteadyBoxes.h"

namespace mirovan {
namespace {

std::vector<EdgeSample> atThirtyFps(std::vector<double> values) {
    std::vector<EdgeSample> samples;
    for (size_t i = 0; i < values.size(); ++i)
        samples.push_back({i / 30.0, values[i]});
    return samples;
}

std::vector<double> followedValues(const std::vector<FollowedEdgeValue>& followed) {
    std::vector<double> values;
    // Edge values here lie between 0 and 1, so −1 cannot be mistaken for a position.
    for (const auto& v : followed)
        values.push_back(v.ended ? -1 : v.value);
    return values;
}

TEST(SteadyBoxEdges, FollowEdgeHoldsGlitchesFollowsMotionAndEndsOnLastingShrinks) {
    struct Case {
        const char* edge;
        std::vector<double> values;
        bool grows;
        std::vector<double> followed;  // −1: ended
    };
    const std::vector<double> steady{0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};  // 3 units a second
    // `grows` tells which way is outward: upward for a max edge, downward for a min edge. A
    // lasting outward jump is held back, while an inward drop of 0.2 is followed and one of 0.3
    // ends the edge. The end is marked at the first low frame, not at the later one where the drop
    // has proved lasting.
    const Case cases[] = {
        {"one-frame glitch", {0.5, 0.5, 0.6, 0.5, 0.5, 0.5}, true, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"steady motion", steady, true, steady},
        {"lasting drop of 0.3", {0.8, 0.8, 0.8, 0.5, 0.5, 0.5, 0.5, 0.5}, true, {0.8, 0.8, 0.8, -1, -1, -1, -1, -1}},
        {"lasting jump outward", {0.5, 0.5, 0.5, 0.8, 0.8, 0.8, 0.8, 0.8}, true, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"lasting drop of 0.2", {0.8, 0.8, 0.8, 0.6, 0.6, 0.6, 0.6, 0.6}, true, {0.8, 0.8, 0.8, 0.6, 0.6, 0.6, 0.6, 0.6}},
        {"min edge moving out", {0.5, 0.5, 0.5, 0.2, 0.2, 0.2, 0.2, 0.2}, false, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"anchor far from the rest", {0.9, 0.1}, true, {0.9, 0.9}},
    };
    // Values are compared exactly, so a followed edge must return its samples, or the held one,
    // without rounding.
    for (const Case& c : cases)
        EXPECT_EQ(followedValues(followEdge(atThirtyFps(c.values), c.grows, 0.15)), c.followed) << c.edge;
}

TEST(SteadyBoxEdges, MediansLinesAndHistories) {
    EXPECT_EQ(medianOf({3, 1, 2}), 2);
    // With an even count the two middle values are averaged: (2 + 3) / 2.
    EXPECT_EQ(medianOf({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(medianOf({}), std::nullopt);

    // A line v = 1 + 2t with one wild sample: the repeated median ignores it.
    std::vector<EdgeSample> samples;
    for (int i = 0; i < 7; ++i)
        samples.push_back({i * 0.1, 1 + 2 * i * 0.1 + (i == 3 ? 5 : 0)});
    // The wild sample reads 6.6 at 0.3 where the line has 1.6. It spoils only one of the six
    // slopes seen from each other sample, so their medians stay at 2.
    const auto line = repeatedMedianLine(samples, 0.3);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->slope, 2, 1e-9);
    EXPECT_NEAR(line->value, 1.6, 1e-9);
    // Two samples at the same time have no slope between them, so there is no line.
    EXPECT_FALSE(repeatedMedianLine(std::vector<EdgeSample>{{1, 1}, {1, 2}}, 0));

    std::vector<EdgeSample> history{{0, 0}};
    rememberEdgeSample(history, {0.05, 0.1});
    // The edge moved 0.1 in 0.05 s, that is 2 a second, so 0.05 s later it is expected at 0.2.
    EXPECT_NEAR(extrapolateEdge(history, 0.1, 0.15), 0.2, 1e-12);
    EXPECT_EQ(extrapolateEdge(history, 1.0, 0.15), 0.1);  // beyond the span: the last value
    // A single sample gives no speed, so its value is simply kept.
    EXPECT_EQ(extrapolateEdge(std::vector<EdgeSample>{{0, 0.4}}, 0.1, 0.15), 0.4);
    rememberEdgeSample(history, {0.52, 0.2});  // forgets the sample more than half a second back
    // At 0.52 the sample from 0 is 0.52 s old and goes; the one from 0.05 is 0.47 s old and stays.
    EXPECT_EQ(history, (std::vector<EdgeSample>{{0.05, 0.1}, {0.52, 0.2}}));
}

TEST(SteadyBoxEdges, AnEdgeStillWhileItsOppositeMovesLooksClipped) {
    auto edge = [](std::vector<double> values) {
        std::vector<FollowedEdgeValue> followed;
        for (double v : values)
            followed.push_back({v, false});
        return followed;
    };
    const std::vector<double> times{0, 0.02, 0.04, 0.5};
    // Opposite edges are two places apart: 0 and 2 make one pair, 1 and 3 the other.
    const std::array still{edge({0.3, 0.3, 0.3, 0.3}), edge({0.3, 0.3, 0.3, 0.3}), edge({0.6, 0.6, 0.6, 0.6}),
                           edge({0.6, 0.6, 0.6, 0.6})};
    EXPECT_FALSE(edgesLookClipped(still, times, 1, 0.01));
    auto widening = still;
    widening[2] = edge({0.6, 0.65, 0.7, 0.9});
    // Edge 2 moves from 0.6 to 0.7 around this frame while edge 0 stays at 0.3, as if something
    // cut the box off there.
    EXPECT_TRUE(edgesLookClipped(widening, times, 1, 0.01));
    EXPECT_FALSE(edgesLookClipped(widening, times, 3, 0.01));  // alone within 0.05 s
    auto atBorder = still;
    atBorder[0] = edge({0.005, 0.005, 0.005, 0.005});
    // Edge 0 lies 0.005 from the border, within the margin of 0.01. That is enough by itself, even
    // for a frame with no neighbours in time to show motion.
    EXPECT_TRUE(edgesLookClipped(atBorder, times, 3, 0.01));
}

std::vector<double> thirtyFps(size_t count) {
    std::vector<double> times;
    for (size_t i = 0; i < count; ++i)
        times.push_back(i / 30.0);
    return times;
}

TEST(SteadyBoxes, RoundsBoxesInTheOpenAndSquaresThoseAtTheBorder) {
    const Rect middle{{0.2, 0.3}, {0.4, 0.3}};
    const auto open = steadyBoxes(boxFrames(thirtyFps(6), std::vector<std::optional<Rect>>(6, middle)), 0.15, 0, 0.05);
    ASSERT_EQ(open.outlines.size(), 6u);
    for (const auto& outline : open.outlines) {
        ASSERT_TRUE(outline);
        EXPECT_NEAR(outline->rect.minX(), 0.2, 1e-9);
        EXPECT_NEAR(outline->rect.width(), 0.4, 1e-9);
        EXPECT_EQ(outline->radius, 0.05);
    }
    // A box that is already steady gets its cells back unchanged; rounding shows in the outline
    // only.
    EXPECT_EQ(open.pixels, boxFrames(thirtyFps(6), std::vector<std::optional<Rect>>(6, middle)).pixels);
    EXPECT_EQ(open.regions.size(), 6u);

    const Rect atLeft{{0, 0.3}, {0.4, 0.3}};
    const auto cut = steadyBoxes(boxFrames(thirtyFps(6), std::vector<std::optional<Rect>>(6, atLeft)), 0.15, 0, 0.05);
    ASSERT_TRUE(cut.outlines[2]);
    // The left edge is on the border, so the box counts as cut off and its corners stay square.
    EXPECT_EQ(cut.outlines[2]->radius, 0);
}

TEST(SteadyBoxes, ALastingShrinkEndsTheTrack) {
    std::vector<std::optional<Rect>> boxes;
    for (int i = 0; i < 12; ++i)
        boxes.push_back(Rect{{0.2, 0.3}, {i < 5 ? 0.6 : 0.3, 0.3}});
    const auto frames = boxFrames(thirtyFps(12), boxes);
    const auto steady = steadyBoxes(frames, 0.15, 0, 0.05);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(steady.outlines[i].has_value(), i < 5) << i;
        const auto cells = steady.cellsOf(i);
        // Cells must vanish together with the outline, or the two would disagree about where the
        // track ends.
        EXPECT_EQ(std::count(cells.begin(), cells.end(), 255) > 0, i < 5) << i;
    }
}

TEST(SteadyBoxes, FillsHolesNoLongerThanTheGap) {
    const Rect box{{0.2, 0.3}, {0.4, 0.3}};
    const std::vector<std::optional<Rect>> holed{box, std::nullopt, std::nullopt, box};
    const auto short_ = steadyBoxes(boxFrames({0, 0.033, 0.066, 0.1}, holed), 0.15, 0, 0.05);
    // The boxes around the hole are 0.1 s apart, within the 0.15 allowed; below they are 0.2 s
    // apart and the hole stays open.
    EXPECT_TRUE(short_.outlines[1] && short_.outlines[2]);
    const auto long_ = steadyBoxes(boxFrames({0, 0.066, 0.133, 0.2}, holed), 0.15, 0, 0.05);
    EXPECT_FALSE(long_.outlines[1] || long_.outlines[2]);
    const auto cells = long_.cellsOf(1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 100 * 100);

    const auto none = steadyBoxes(boxFrames({0, 1}, {std::nullopt, std::nullopt}), 0.15, 0, 0.05);
    EXPECT_EQ(none.outlines, (std::vector<std::optional<SmartMaskOutline>>(2)));
    // Without a single box there is no track to build, yet each frame still gets an absent outline
    // and its full share of zero cells.
    EXPECT_EQ(none.pixels, std::vector<uint8_t>(2 * 100 * 100, 0));
}

}  // namespace
}  // namespace mirovan
