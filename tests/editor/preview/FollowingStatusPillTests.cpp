/*
 * Pins the wording shown while a mask is followed: first the time estimate alone, then the whole
 * status line that appends it to a message. Both functions take the current time as a number, so
 * fixed times stand in for a clock and nothing waits.
 */
#include "editor/preview/FollowingStatusPill.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/model/MaskTrackingText.h"

namespace mirovan {
namespace {

TEST(FollowingStatusPillTests, TheEstimateCountsDown) {
    struct Case {
        double progress, elapsed;
        const char* text;
    };
    // Tracking starts at 100, and the rows fit elapsed * (1 - progress) / progress rounded up: at
    // 0.5, 59.5 gives 60 s but 61 gives 2 min; 0.999 after 5 leaves 0.005, shown as 1 s.
    const Case cases[] = {
        {0.03, 10, "Estimating time\u2026"}, {0.5, 30, "About 30 s left"},  {0.5, 59.5, "About 60 s left"},
        {0.5, 60, "About 1 min left"},       {0.5, 61, "About 2 min left"}, {0.999, 5, "About 1 s left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remainingTimeText(MaskTracking{{}, c.progress, MaskMotionMode::content, 100}, 100 + c.elapsed),
                  c.text)
            << c.progress << " " << c.elapsed;
}

TEST(FollowingStatusPillTests, TheStatusSaysWhatTheFollowDoes) {
    using Status = FollowingStatusPill::Status;
    const MaskTracking shape{{}, 0.5, MaskMotionMode::shape, 0};
    const MaskTracking content{{}, 0.5, MaskMotionMode::content, 0};
    const MaskTracking text{{}, 0.5, MaskMotionMode::text, 0};
    const std::string estimate = " \u00b7 About 30 s left";
    struct Case {
        Status status;
        std::string text;
    };
    // The first row sets all three flags, yet the preparing message wins and carries no estimate.
    const Case cases[] = {
        {{shape, true, true, true}, "Preparing smart masks\u2026"},
        {{content, false, true, false}, "Mask is hidden while it's being followed" + estimate},
        {{shape, true, false, false}, "Following area" + estimate},
        {{content, true, false, false}, "Following content" + estimate},
        {{shape, false, false, false}, "Following shape" + estimate},
        {{text, false, false, false}, "Finding the text" + estimate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowingStatusPill::statusText(c.status, 30), c.text);
}

}  // namespace
}  // namespace mirovan
