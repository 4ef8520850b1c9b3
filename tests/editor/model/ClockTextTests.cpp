/*
 * Checks the text for clock times and time ranges, rounded to tenths of a second.
 */
#include "editor/model/ClockText.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(ClockTextTest, FormatsMinutesAndTenths) {
    // Rounding has to carry into the minutes: 59.96 gives 1:00.0, not 0:60.0. Negative times show
    // as zero. 1.25 is an exact tie in binary and goes to the even digit, 1.2.
    const std::vector<std::pair<double, std::string>> cases{
        {0, "0:00.0"},      {-3, "0:00.0"},    {59.5, "0:59.5"}, {61, "1:01.0"},   {65.3, "1:05.3"}, {59.96, "1:00.0"},
        {119.95, "2:00.0"}, {3600, "60:00.0"}, {1.25, "0:01.2"}, {1.35, "0:01.4"}, {0.05, "0:00.1"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(formatClock(seconds), text) << seconds;
}

TEST(ClockTextTest, RangeText) { EXPECT_EQ(rangeText(1.5, 75), "0:01.5 \u2013 1:15.0 of the recording"); }

}  // namespace
}  // namespace mirovan
