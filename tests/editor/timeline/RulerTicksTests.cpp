/*
 * Checks the spacing, labels and range of the ticks that rulerTicks returns for a duration, a
 * scale with a 12 point inset, and a visible span in points.
 */
#include "editor/timeline/RulerTicks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mirovan {
namespace {

TEST(RulerTicksTest, LabelsAreAtLeastEightyPointsApart) {
    struct Case {
        double pps;
        double firstMajorAfterZero;
        std::string label;
        int minorsBetween;
    };
    // Eighty points at 30 per second are 2.67 s, and the major step is 5 s, or 150 points; at 1000
    // per second they are 0.08 s, and the step is 0.1 s.
    const std::vector<Case> cases{
        {100, 1, "0:01", 4},
        {30, 5, "0:05", 4},
        {1000, 0.1, "0:00.1", 4},
        {5000, 0.02, "0:00.02", 4},
    };
    for (const auto& c : cases) {
        auto ticks = rulerTicks(1000, {c.pps, 12}, 0, 4000);
        ASSERT_GT(ticks.size(), 6u);
        EXPECT_TRUE(ticks[0].isMajor);
        const auto next = std::find_if(ticks.begin() + 1, ticks.end(), [](auto& t) { return t.isMajor; });
        ASSERT_NE(next, ticks.end());
        EXPECT_NEAR(next->time, c.firstMajorAfterZero, 1e-9) << c.pps;
        EXPECT_EQ(next->label, c.label) << c.pps;
        EXPECT_EQ(next - ticks.begin() - 1, c.minorsBetween) << c.pps;
    }
}

TEST(RulerTicksTest, TicksStartAtTheVisibleEdgeAndStopAtTheEnd) {
    auto scrolled = rulerTicks(100, {100, 12}, 500, 800);
    // The edge lies at (500 - 12) / 100 = 4.88 s; the tick before it, at 4.8 s, is kept and lands
    // at 12 + 480 - 500 = -8.
    EXPECT_NEAR(scrolled.front().time, 4.8, 1e-9);
    EXPECT_NEAR(scrolled.front().x, -8, 1e-9);
    auto shortEdit = rulerTicks(2.1, {100, 12}, 0, 4000);
    EXPECT_LE(shortEdit.back().time, 2.1 + 0.0001);
    EXPECT_NEAR(shortEdit.back().time, 2, 1e-9);
}

}  // namespace
}  // namespace mirovan
