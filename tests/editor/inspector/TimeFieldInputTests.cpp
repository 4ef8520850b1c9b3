/*
 * Runs typed texts through `commitTimeText` and checks both results: the value to store, if there
 * is one, and the text the field shows afterwards. A refused entry gives no value and puts the
 * shown time back.
 */
#include "editor/inspector/TimeFieldInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mirovan {
namespace {

TEST(TimeFieldInput, CommitsOnlyRealTimesThatDiffer) {
    struct Case {
        std::string typed;
        double shown;
        std::optional<double> committed;
        std::string text;
    };
    // Seconds may pass 59 only without a colon: "75.5" becomes 1:15.50, but "0:90" is refused. The
    // text keeps two decimals while the comparison uses the full value, so 3.0006 is committed
    // although the field still reads 0:03.00. The longest time taken is 86400 s, and minutes don't
    // roll over into hours, hence 1440:00.00.
    const std::vector<Case> cases{
        {"1,5", 0, 1.5, "0:01.50"},
        {"75.5", 0, 75.5, "1:15.50"},
        {"0:01.25", 0, 1.25, "0:01.25"},
        {" 2s ", 0, 2, "0:02.00"},
        {"0:90", 3, std::nullopt, "0:03.00"},
        {"", 3, std::nullopt, "0:03.00"},
        {"abc", 3, std::nullopt, "0:03.00"},
        {"-2", 3, std::nullopt, "0:03.00"},
        {"1:2:3", 3, std::nullopt, "0:03.00"},
        // Within half a millisecond of the shown value: nothing to commit.
        {"3.0004", 3, std::nullopt, "0:03.00"},
        {"3.0006", 3, 3.0006, "0:03.00"},
        // Beyond any edit's length, and beyond what a number can hold: refused.
        {"1e300", 3, std::nullopt, "0:03.00"},
        {"inf", 3, std::nullopt, "0:03.00"},
        {"99999999999999999999:00", 3, std::nullopt, "0:03.00"},
        {"86401", 3, std::nullopt, "0:03.00"},
        {"86400", 3, 86400, "1440:00.00"},
    };
    for (const Case& c : cases) {
        const TimeFieldCommit outcome = commitTimeText(c.typed, c.shown);
        EXPECT_EQ(outcome.value, c.committed) << c.typed;
        EXPECT_EQ(outcome.text, c.text) << c.typed;
    }
}

}  // namespace
}  // namespace mirovan
