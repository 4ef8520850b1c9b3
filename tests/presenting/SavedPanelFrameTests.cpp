/*
 * Checks that a panel frame written as text reads back equal, negative position included, and that
 * a wrong count of numbers or a size not above zero gives no frame.
 */
#include "presenting/SavedPanelFrame.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(SavedPanelFrame, AKeptPlaceReadsBackAndAnythingElseIsNoPlace) {
    const Rect frame{{-40, 12}, {296, 452}};
    EXPECT_EQ(floating::parsePanelFrame(floating::panelFrameText(frame)), frame);
    for (const char* text : {"", "x", "1 2 3", "1 2 0 5", "1 2 3 -4", "1 2 3 4 5"})
        EXPECT_EQ(floating::parsePanelFrame(text), std::nullopt) << text;
}

}  // namespace
}  // namespace mirovan
