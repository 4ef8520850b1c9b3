/*
 * Checks which points a clip with rounded or square corners leaves visible.
 */
#include "editor/preview/ScreenClipped.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(ScreenClippedTests, ARoundedClipCutsItsCornersAndARadiusOfZeroKeepsThem) {
    const ScreenClipped round(ScreenClipped::Clip{QRectF(10, 10, 100, 200), 20}, QSizeF(300, 300));
    // The corner's arc is centred at (30, 30); (12, 12) lies about 25.5 from it, beyond the radius
    // of 20.
    EXPECT_FALSE(round.visiblePath().contains(QPointF(12, 12)));
    EXPECT_TRUE(round.visiblePath().contains(QPointF(60, 100)));
    const ScreenClipped square(ScreenClipped::Clip{QRectF(10, 10, 100, 200), 0}, QSizeF(300, 300));
    EXPECT_TRUE(square.visiblePath().contains(QPointF(11, 11)));
    EXPECT_FALSE(square.visiblePath().contains(QPointF(115, 100)));
}

}  // namespace
}  // namespace mirovan
