#include "presenting/FloatingScreenMask.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

FloatingScreenShape shapeOf(int width, int height) {
    // A canvas 4 px beyond the screen on each side, whose corners reach 48 px.
    return {
        .screen = {width, height},
        .cornerRadius = width / 9.0,
        .canvasCorners = {QPoint(-4, -4), QPoint(width + 4, -4), QPoint(-4, height + 4), QPoint(width + 4, height + 4)},
        .reach = 48};
}

TEST(FloatingScreenMaskTest, TheRegionIsTheRoundedScreenLessTheCanvasCorners) {
    const QRegion region = floatingScreenRegion(shapeOf(300, 650));
    EXPECT_TRUE(region.contains(QPoint(150, 325)));
    EXPECT_TRUE(region.contains(QPoint(150, 1)));
    // The rounded corner and the disc about the canvas's corner let the pointer through.
    EXPECT_FALSE(region.contains(QPoint(1, 1)));
    EXPECT_FALSE(region.contains(QPoint(298, 648)));
    EXPECT_FALSE(region.contains(QPoint(10, 36)));
    EXPECT_TRUE(region.contains(QPoint(5, 80)));
}

// A drag goes back and forth over more sizes than are kept: every answer is the fresh one.
TEST(FloatingScreenMaskTest, KeptRegionsAreTheFreshOnesAcrossADrag) {
    FloatingScreenMasks masks;
    const int sizes = int(FloatingScreenMasks::kKept) + 10;
    for (int pass = 0; pass < 2; ++pass)
        for (int step = 0; step < sizes; ++step) {
            const int travel = pass == 0 ? step : sizes - step;
            const FloatingScreenShape shape = shapeOf(280 + travel, 600 + 2 * travel);
            EXPECT_EQ(masks.region(shape), floatingScreenRegion(shape)) << pass << " " << step;
            EXPECT_EQ(masks.region(shape), floatingScreenRegion(shape)) << "asked again";
        }
    FloatingScreenShape other = shapeOf(300, 650);
    other.reach = 10;
    EXPECT_EQ(masks.region(other), floatingScreenRegion(other));
    EXPECT_NE(masks.region(other), floatingScreenRegion(shapeOf(300, 650)));
}

}  // namespace
}  // namespace mirovan
