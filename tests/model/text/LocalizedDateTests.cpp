/*
 * Checks that a moment is written as a date and time in the style of a given locale and on the
 * clock of a given zone, with an unknown zone read as UTC.
 */
#include "model/text/LocalizedDate.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(LocalizedDateTest, AbbreviatedDatesAndShortTimesInTheirZone) {
    // Seconds since the Unix epoch, at midnight UTC. The 20 seconds added below must not show in
    // the text.
    constexpr double kNewYear2001 = 978'307'200;
    const struct {
        const char* locale;
        const char* zone;
        const char* text;
    } cases[] = {
        {"en-US", "UTC", "Jan 1, 2001, 12:00\u202FAM"},
        {"en-US", "America/New_York", "Dec 31, 2000, 7:00\u202FPM"},
        {"de-DE", "Europe/Berlin", "01.01.2001, 01:00"},
        {"en-GB", "no such zone", "1 Jan 2001, 00:00"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(abbreviatedDateAndShortTime(kNewYear2001 + 20, example.locale, example.zone), example.text)
            << example.locale << " " << example.zone;
}

}  // namespace
}  // namespace mirovan
