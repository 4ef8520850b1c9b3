/*
 * Checks how a number of seconds becomes the recording clock's text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stage/window/RecordingTimer.h"

namespace mirovan {
namespace {

TEST(RecordingTimeText, RoundsToTheNearestSecondWithTiesToEvenAndNeverGoesNegative) {
    struct Case {
        double seconds;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 59.6 is rounded before it is split, giving 01:00 and not 00:60. Minutes run past 99 without
    // an hours part.
    for (const Case& c : {Case{65.4, "01:05"}, {0.5, "00:00"}, {1.5, "00:02"}, {2.5, "00:02"}, {59.6, "01:00"},
                          {-3, "00:00"}, {nan, "00:00"}, {6000, "100:00"}})
        EXPECT_EQ(recordingTimeText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

}  // namespace
}  // namespace mirovan
