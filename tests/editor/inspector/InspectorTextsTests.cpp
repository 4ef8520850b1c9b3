#include "editor/inspector/InspectorTexts.h"

#include <gtest/gtest.h>

#include <limits>

#include "editor/model/MaskTrackingText.h"

namespace mirovan {
namespace {

// The mask inspector's estimate of a running follow reads as the preview's pill does.
TEST(InspectorTexts, CountsDownInSecondsThenWholeMinutesRoundedUp) {
    struct Case {
        double progress, elapsed;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, "Estimating time\u2026"},   {0.039, 100, "Estimating time\u2026"}, {0.04, 1, "About 24 s left"},
        {0.5, 30, "About 30 s left"},       {0.5, 59.5, "About 60 s left"},        {0.5, 60, "About 1 min left"},
        {0.5, 61, "About 2 min left"},      {0.999, 5, "About 1 s left"},          {1, 5, "About 1 s left"},
        {0.25, 3600, "About 180 min left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remainingTimeText(c.progress, c.elapsed), c.text) << c.progress << " after " << c.elapsed << " s";
        EXPECT_EQ(remainingTimeText(c.progress, c.elapsed),
                  remainingTimeText(MaskTracking{{}, c.progress, MaskMotionMode::content, 100}, 100 + c.elapsed));
    }
    // A clock that ran wild still gives a reading, never a wrapped number.
    EXPECT_EQ(remainingTimeText(0.5, std::numeric_limits<double>::quiet_NaN()), "About 1 s left");
    EXPECT_EQ(remainingTimeText(0.05, 1e300).rfind("About ", 0), 0u);
    EXPECT_EQ(remainingTimeText(0.05, 1e300).find('-'), std::string::npos);
}

}  // namespace
}  // namespace mirovan
