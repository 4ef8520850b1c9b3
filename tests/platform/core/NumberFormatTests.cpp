/*
 * Pins down how numbers are turned into text and read back, independent of the process locale. The
 * same set of expectations runs twice, first under the locale the process has and then under one
 * with a decimal comma. Where printf also writes a full stop, its output serves as a second
 * witness for the fixed format.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "platform/CommaLocale.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

void expectFormats() {
    // The double nearest to 2.35 lies slightly above it, so it rounds up to 2.4, while 0.125 is an
    // exact tie and goes to the even 0.12. A negative value that rounds to zero keeps its sign.
    const FixedCase cases[] = {
        {2.5, 1, "2.5"},      {2.25, 1, "2.2"},  // 2.25 is exact: ties go to even, as printf does
        {2.35, 1, "2.4"},     {0.125, 2, "0.12"}, {1.0 / 3, 3, "0.333"}, {-0.04, 1, "-0.0"},
        {1234567.891, 2, "1234567.89"},           {2.5, 0, "2"},          {3.5, 0, "4"},
        {-7, 0, "-7"},        {1e21, 0, "1000000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text);
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.*f", c.decimals, c.value);
        // Under the C locale printf agrees digit for digit.
        if (std::localeconv()->decimal_point[0] == '.') {
            EXPECT_STREQ(printed, c.text);
        }
    }
    // The largest double has 309 digits before the point; the point and two decimals add 3.
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::max(), 2).size(), 309u + 3u);

    EXPECT_EQ(formatShortest(2.5), "2.5");
    EXPECT_EQ(formatShortest(2.0), "2");
    EXPECT_EQ(formatShortest(0.1), "0.1");
    EXPECT_EQ(formatShortest(-0.0), "-0");
    EXPECT_EQ(formatShortest(1e21), "1e+21");
    EXPECT_EQ(formatShortest(0.1 + 0.2), "0.30000000000000004");

    EXPECT_EQ(parseNumber("2.5"), 2.5);
    EXPECT_EQ(parseNumber("-3"), -3.0);
    EXPECT_EQ(parseNumber("1e-3"), 0.001);
    // Text must be a number from its first character to its last: blanks and trailing letters are
    // refused, as is 1e400, which exceeds the range of a double.
    for (const char* bad : {"", "2,5", " 2.5", "2.5 ", "2.5x", "nan", "inf", "1e400", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parseNumber(bad), std::nullopt);
    }
}

TEST(NumberFormat, WritesAndReadsWithAFullStop) { expectFormats(); }

TEST(NumberFormat, IgnoresALocaleWithADecimalComma) {
    // Has to stay in scope until expectFormats has returned, as the comma must be in force while
    // it runs.
    testing::ScopedCommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no German locale available";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    ASSERT_STREQ(printed, "2,5") << "the locale did not take effect";
    expectFormats();
}

}  // namespace
}  // namespace mirovan
