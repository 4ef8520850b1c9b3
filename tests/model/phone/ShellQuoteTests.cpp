/*
 * Checks shell quoting twice: as exact text, and by letting real shells print the quoted word
 * back. The second check is repeated for each listed shell and skipped where that shell is not
 * installed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellProcess.h"
#include "model/phone/ShellQuote.h"

namespace mirovan {
namespace {

TEST(ShellQuote, WrapsAndEscapesSingleQuotes) {
    EXPECT_EQ(shellQuoted(""), "''");
    EXPECT_EQ(shellQuoted("a b"), "'a b'");
    // Nothing can be escaped inside single quotes, so an apostrophe closes the string, adds an
    // escaped quote and opens a new string.
    EXPECT_EQ(shellQuoted("Don't"), "'Don'\\''t'");
}

class ShellQuoteUnderShell : public testing::TestWithParam<const char*> {};

// Whatever a value holds, the shell reads the quoted word back as that value and runs
// nothing from it.
TEST_P(ShellQuoteUnderShell, ShellReadsBackTheSameText) {
    if (!std::filesystem::exists(GetParam()))
        GTEST_SKIP() << GetParam() << " is not installed";
    // The values cover what a shell would otherwise act on: command substitution, a separator,
    // blanks, a file name pattern, quotes and a lone backslash.
    const std::string values[] = {"", "plain", "two words", "it's", "''", "'\\''", "$(echo injected)",
                                  "`echo injected`", "a; echo injected", "line\nbreak", "tab\there", "*", "\\"};
    for (const auto& value : values) {
        // The bar marks where the value ends, so blanks or line breaks lost at the end would show.
        test::ShellProcess shell(GetParam(), "printf '%s|' " + shellQuoted(value));
        shell.closeInput();
        std::string output;
        EXPECT_EQ(shell.finish(output), 0) << value;
        EXPECT_EQ(output, value + "|") << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellQuoteUnderShell, testing::Values("/bin/sh", "/usr/bin/mksh"));

}  // namespace
}  // namespace mirovan
