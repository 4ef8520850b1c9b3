#include "editor/timeline/TimelineMap.h"

#include <gtest/gtest.h>

#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using testing::slice;

// The prefix-sum maps must agree with the slice walk everywhere, in cuts, on touching
// edges and past both ends, for ordered lists and for lists the user reordered.
TEST(TimelineMapTest, AgreesWithTheSliceWalk) {
    const std::vector<std::vector<ClipSlice>> lists{
        {},
        {slice(0, 10)},
        {slice(1, 3, 2), slice(3, 5), slice(7, 9, 4), slice(9, 9), slice(12, 20, 0.5)},
        {slice(10, 12), slice(0, 4, 2), slice(3, 11)},  // out of order and overlapping
    };
    for (const auto& slices : lists) {
        const TimelineMap map(slices);
        const EditTimeline walk{slices};
        EXPECT_DOUBLE_EQ(map.outputDuration(), walk.outputDuration());
        for (double t = -1; t <= 22; t += 0.25) {
            EXPECT_EQ(map.outputTime(t), walk.outputTime(t)) << t;
            EXPECT_DOUBLE_EQ(map.clampedOutputTime(t), walk.clampedOutputTime(t)) << t;
            EXPECT_DOUBLE_EQ(map.sourceTime(t), walk.sourceTime(t)) << t;
        }
    }
}

TEST(TimelineMapTest, TheSpeedAtAnEditedTimeIsThatOfTheSlicePlayingThen) {
    const TimelineMap map({slice(0, 2), slice(2, 10, 4), slice(10, 11, 0.5)});
    EXPECT_EQ(map.speedAt(-1), 1);
    EXPECT_EQ(map.speedAt(1.99), 1);
    EXPECT_EQ(map.speedAt(2), 4);
    EXPECT_EQ(map.speedAt(4.5), 0.5);
    EXPECT_EQ(map.speedAt(100), 0.5);
    EXPECT_EQ(TimelineMap({}).speedAt(3), 1);
}

}  // namespace
}  // namespace mirovan
