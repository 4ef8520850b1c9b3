#include "editor/timeline/BlockDrag.h"

#include <gtest/gtest.h>

#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using testing::slice;

using Edge = BlockDrag::Edge;

TEST(BlockDragTest, EdgesAndBodyFollowThePointerInEditedTime) {
    // A 4-second cut between 5 and 9 s of recording: 50 points of pointer cross it.
    const TimelineMap map({slice(0, 5), slice(9, 20)});
    auto end = BlockDrag::step(Edge::end, 1, 3, 150, 50, map, {}, true);
    EXPECT_DOUBLE_EQ(end.start, 1);
    EXPECT_DOUBLE_EQ(end.end, 10);  // output 3 + 3 = 6 → recording 10
    EXPECT_FALSE(end.isMove);
    EXPECT_FALSE(end.snapOutput);
    auto start = BlockDrag::step(Edge::start, 1, 3, -100, 50, map, {}, true);
    EXPECT_DOUBLE_EQ(start.start, 0);  // clamped to the edit's start
    EXPECT_DOUBLE_EQ(start.end, 3);
    auto body = BlockDrag::step(Edge::body, 1, 3, 250, 50, map, {}, true);
    EXPECT_TRUE(body.isMove);
    EXPECT_DOUBLE_EQ(body.start, 10);
    EXPECT_DOUBLE_EQ(body.end, 12);  // the block keeps its recording length
    // Dragging an end past the start is handed on; the model decides.
    EXPECT_LT(BlockDrag::step(Edge::end, 1, 3, -200, 50, map, {}, true).end, 1);
}

TEST(BlockDragTest, SnapsWithinEightPointsOnScreenWhateverTheSliceSpeed) {
    // At 100 points per second 8 points are 0.08 s of edited time: 0.08 s of recording
    // in a normal slice, 0.32 s inside a slice played four times as fast.
    const TimelineMap map({slice(0, 10), slice(10, 50, 4)});
    struct Case {
        double from;       // the end before the drag (recording)
        double dx;         // points
        double candidate;  // recording
        bool snaps;
    };
    const std::vector<Case> cases{
        {5, 0, 5.079, true},     // normal speed, 7.9 points away
        {5, 0, 5.09, false},     // 9 points away
        {20, 0, 20.3, true},     // ×4: 0.3 s of recording is 7.5 points on screen
        {20, 0, 20.34, false},   // 8.5 points on screen
        {20, 10, 20.7, true},    // proposed 20.4, candidate 7.5 points further
    };
    for (const auto& c : cases) {
        auto result = BlockDrag::step(Edge::end, 0, c.from, c.dx, 100, map, {c.candidate}, true);
        EXPECT_EQ(result.end == c.candidate, c.snaps) << c.candidate;
        EXPECT_EQ(result.snapOutput.has_value(), c.snaps) << c.candidate;
    }
    // The guide stands at the snap's edited time.
    auto snapped = BlockDrag::step(Edge::end, 0, 20, 0, 100, map, {20.3}, true);
    EXPECT_DOUBLE_EQ(*snapped.snapOutput, 10 + 10.3 / 4);
}

TEST(BlockDragTest, WithoutSnappingOnlyAnExactHitSnaps) {
    const TimelineMap map({slice(0, 10)});
    EXPECT_FALSE(BlockDrag::step(Edge::end, 0, 5, 0, 100, map, {5.01}, false).snapOutput);
    EXPECT_TRUE(BlockDrag::step(Edge::end, 0, 5, 0, 100, map, {5}, false).snapOutput);
}

TEST(BlockDragTest, AMovedBlockSnapsItsStartFirstThenItsEnd) {
    const TimelineMap map({slice(0, 30)});
    // Both ends near a candidate: the start wins and the guide shows it.
    auto both = BlockDrag::step(Edge::body, 2, 4, 0, 100, map, {2.05, 4.03}, true);
    EXPECT_DOUBLE_EQ(both.start, 2.05);
    EXPECT_DOUBLE_EQ(both.end, 4.05);
    EXPECT_DOUBLE_EQ(*both.snapOutput, 2.05);
    auto endOnly = BlockDrag::step(Edge::body, 2, 4, 0, 100, map, {4.03}, true);
    EXPECT_DOUBLE_EQ(endOnly.start, 2.03);
    EXPECT_DOUBLE_EQ(endOnly.end, 4.03);
}

}  // namespace
}  // namespace mirovan
