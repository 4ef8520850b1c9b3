/*
 * Checks the text helpers against tables of inputs and expected results: trimming, lowering,
 * signs, digits, whole numbers and splitting. The parsers must accept the entire text or give
 * nothing, so the tables lean on near misses such as stray blanks, doubled signs and values one
 * past a limit.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/TextScanning.h"

namespace mirovan {
namespace {

TEST(TextScanning, TrimsBlanksOrAllAsciiWhitespace) {
    struct Case {
        // The two expectations differ only where line breaks stand at the ends: trimming blanks
        // removes spaces and tabs, trimming whitespace also CR and LF.
        std::string_view text, blanks, whitespace;
    };
    const Case cases[] = {
        {" \ta b\t ", "a b", "a b"},
        {"\r\n x \n", "\r\n x \n", "x"},
        {"\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x"},  // a no-break space is no ASCII blank
        {" \t ", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimmedBlanks(c.text), c.blanks);
        EXPECT_EQ(trimmedWhitespace(c.text), c.whitespace);
    }
}

TEST(TextScanning, LowersAsciiLettersOnly) {
    EXPECT_EQ(asciiLowerCased("Content-LENGTH: 12"), "content-length: 12");
    EXPECT_EQ(asciiLowerCased("\xC3\x84pfel"), "\xC3\x84pfel");  // "Äpfel": UTF-8 bytes untouched
    EXPECT_EQ(asciiLowerCased("@[`{"), "@[`{");                // neighbours of A-Z and a-z
}

// At most one sign is taken from the front of the view, and true means it was a minus. False
// covers both a plus that was removed and no sign at all, so only the view tells those apart.
TEST(TextScanning, TakesOneSign) {
    std::string_view text = "-+5";
    EXPECT_TRUE(takeSign(text));
    EXPECT_EQ(text, "+5");
    EXPECT_FALSE(takeSign(text));
    EXPECT_EQ(text, "5");
    EXPECT_FALSE(takeSign(text));
    EXPECT_EQ(text, "5");
}

TEST(TextScanning, ReadsStrictDigits) {
    struct Case {
        std::string_view text;
        int base;
        // Kept apart from the value because a text can be all digits and still have no value, as
        // 2^64 does in base 10.
        bool digits;
        std::optional<uint64_t> value;
    };
    const Case cases[] = {
        {"0", 10, true, 0},
        {"007", 10, true, 7},
        {"18446744073709551615", 10, true, std::numeric_limits<uint64_t>::max()},
        {"18446744073709551616", 10, true, std::nullopt},  // digits, but past 64 bits
        {"ffFF", 16, true, 0xFFFF},
        {"fg", 16, false, std::nullopt},
        {"1a", 10, false, std::nullopt},
        {"0x1A", 16, false, std::nullopt},
        {"+5", 10, false, std::nullopt},
        {"-5", 10, false, std::nullopt},
        {" 5", 10, false, std::nullopt},
        {"5 ", 10, false, std::nullopt},
        {"", 10, false, std::nullopt},
        {"\xD9\xA5", 10, false, std::nullopt},  // Arabic-Indic five
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDigits(c.text, c.base), c.value);
        EXPECT_EQ(isDigits(c.text, c.base), c.digits);
    }
}

TEST(TextScanning, ReadsWholeSignedIntegers) {
    struct Case {
        std::string_view text;
        int base;
        std::optional<int64_t> value;
    };
    // The negative range reaches one further than the positive: a magnitude of 9223372036854775808
    // fits with a minus and overflows without one.
    const Case cases[] = {
        {"42", 10, 42},
        {"+42", 10, 42},
        {"-42", 10, -42},
        {"-0", 10, 0},
        {"9223372036854775807", 10, std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", 10, std::nullopt},
        {"-9223372036854775808", 10, std::numeric_limits<int64_t>::min()},
        {"-9223372036854775809", 10, std::nullopt},
        {"-99999999999999999999", 10, std::nullopt},
        {"001f", 16, 0x1F},
        {"-Ff", 16, -0xFF},
        {"+-5", 10, std::nullopt},
        {"--5", 10, std::nullopt},
        {"-", 10, std::nullopt},
        {"", 10, std::nullopt},
        {"1 000", 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseWholeInteger(c.text, c.base), c.value);
    }
}

// Numbers out of a double's range still count as read: 1e-400 becomes 0 and 1e999 infinity. An
// empty brace pair means no value, given for blanks on either side, a comma or trailing letters.
TEST(TextScanning, WholeCNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2.5", 2.5},   {"-1e3", -1000}, {"0x10", 16},          {"1e-400", 0},
        {"1e999", inf}, {"", {}},        {" 1", {}},            {"1 ", {}},
        {"1,5", {}},    {"\t1", {}},     {"1.5s", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWholeCNumber(c.text), c.value) << c.text;
}

// Leading, doubled and trailing separators add no empty pieces, so a text of separators alone
// gives an empty list.
TEST(TextScanning, NonEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(nonEmptyPieces("a\t\tb\t", '\t'), (Pieces{"a", "b"}));
    EXPECT_EQ(nonEmptyPieces("--17-5", '-'), (Pieces{"17", "5"}));
    EXPECT_EQ(nonEmptyPieces("", '-'), Pieces{});
    EXPECT_EQ(nonEmptyPieces("---", '-'), Pieces{});
}

}  // namespace
}  // namespace mirovan
