/*
 * Checks that the font size is 0.42 of the first argument shared among the estimated lines: 30
 * over three gives 4.2.
 */
#include "editor/preview/CaptionOverlay.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(CaptionOverlayTests, TheEditFieldSizesItsFontByTheEstimatedLines) {
    EXPECT_DOUBLE_EQ(CaptionOverlay::fieldFontSize(30, 90), 30 * 0.42 / 3);
    EXPECT_DOUBLE_EQ(CaptionOverlay::fieldFontSize(10, 100), 10 * 0.42 / 1);
}

}  // namespace
}  // namespace mirovan
