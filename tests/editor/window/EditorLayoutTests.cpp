/*
 * Runs the two timeline sizing functions on plain numbers: a table of lane, container and stored
 * heights goes through timelineHeight, and storedAfterResize is asked what a drag leaves stored.
 */
#include "editor/window/EditorLayout.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(EditorLayoutTests, TimelineHeightKeepsThePreviewAndItsOwnMinimum) {
    struct Case {
        double natural, container, stored, height, maxHeight;
    };
    const Case cases[] = {
        {400, 900, 0, 400, 400},    // fits the lanes
        {400, 500, 0, 300, 300},    // the preview keeps 200 points
        {400, 320, 0, 130, 130},    // a short window: never below 130
        {400, 900, 250, 250, 400},  // the stored choice
        {400, 900, 90, 130, 400},
        {400, 900, 600, 400, 400},  // never beyond the lanes
    };
    for (const Case& c : cases) {
        const auto layout = EditorLayout::timelineHeight(c.natural, c.container, c.stored);
        EXPECT_DOUBLE_EQ(layout.height, c.height) << c.container << " " << c.stored;
        EXPECT_DOUBLE_EQ(layout.maxHeight, c.maxHeight) << c.container << " " << c.stored;
    }
}

TEST(EditorLayoutTests, DraggingNearTheNaturalHeightFitsTheLanesAgain) {
    EXPECT_EQ(EditorLayout::storedAfterResize(250, 400), 250);
    // 399 is within a point of the natural 400, so it becomes 0, the stored value that fits the
    // lanes in the table above; 398.5 is 1.5 points short and stays a choice.
    EXPECT_EQ(EditorLayout::storedAfterResize(399, 400), 0);
    EXPECT_EQ(EditorLayout::storedAfterResize(398.5, 400), 398.5);
}

}  // namespace
}  // namespace mirovan
