#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/project/edit/TimeText.h"

namespace mirovan {
namespace {

struct ParseCase {
    const char* text;
    std::optional<double> seconds;
};

TEST(TimeTextTest, ParsesSecondsAndMinutesForms) {
    const ParseCase cases[] = {
        {"12", 12},
        {"12.5s", 12.5},
        {"12,5 s", 12.5},
        {"1:05", 65},
        {"1:05,5", 65.5},
        {"90", 90},  // seconds alone may exceed a minute
        {"  \t7 ", 7},
        {"\xC2\xA0" "7\xE2\x80\x89", 7},  // no-break and thin spaces count as blanks
        {"S3.5sS", 3.5},
        {"+4", 4},
        {"0x10", 16},  // strtod's hexadecimal form
        {"1e1", 10},
        {".5", 0.5},
        {"0:59.99", 59.99},
        {"-0", 0},
        {"+2:00", 120},
        {"1:60", std::nullopt},
        {"1:2:3", std::nullopt},
        {":30", std::nullopt},
        {"1:", std::nullopt},
        {"-5", std::nullopt},
        {"-1:05", std::nullopt},
        {"", std::nullopt},
        {"s", std::nullopt},
        {"1: 30", std::nullopt},  // a blank inside the seconds piece
        {"1 :30", std::nullopt},
        {"1.5:30", std::nullopt},  // minutes are whole
        {"12\n", std::nullopt},    // line breaks are not trimmed
        {"12 kg", std::nullopt},
        {"1.2.3", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},  // overflows to infinity
        {"1:inf", std::nullopt},
        {"99999999999999999999:00", std::nullopt},  // minutes beyond 64 bits
        {"999999999999999999:00", std::nullopt},    // minutes x 60 beyond 64 bits
    };
    for (const auto& c : cases) {
        const auto parsed = parseTimeText(c.text);
        EXPECT_EQ(parsed, c.seconds) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_FALSE(std::signbit(*parsed)) << c.text;
        }
    }
}

TEST(TimeTextTest, FormatsMinutesAndPaddedSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00.00"},
        {-3, "0:00.00"},
        {65.5, "1:05.50"},
        {125.678, "2:05.68"},
        {5.5, "0:05.50"},
        {600, "10:00.00"},
        {59.997, "1:00.00"},    // rounds up to the next minute rather than 0:60.00
        {119.9998, "2:00.00"},  // not 2:-0.00
        {59.994, "0:59.99"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00.00"},
        {std::numeric_limits<double>::infinity(), "0:00.00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(formatTimecode(seconds), text) << seconds;
}

}  // namespace
}  // namespace mirovan
