/*
 * Checks the inspector's text functions by value: tab names, time estimates, typed times and
 * joined lists. No widget, model or event loop is involved; each case passes plain values and
 * compares what comes back, with malformed, empty and extreme input beside the ordinary.
 */
#include <gtest/gtest.h>

#include <limits>

#include "editor/inspector/ConjunctionList.h"
#include "editor/inspector/EditorInspectorTab.h"
#include "editor/inspector/InspectorTexts.h"
#include "editor/inspector/TimeFieldInput.h"
#include "editor/model/MaskTrackingText.h"

namespace mirovan {
namespace {

TEST(EditorInspectorTab, RawValuesAndTitlesRoundTripAndOtherTextGivesNone) {
    const std::vector<std::tuple<EditorInspectorTab, std::string_view, std::string_view>> table{
        {EditorInspectorTab::look, "look", "Look"},
        {EditorInspectorTab::zoom, "zoom", "Zoom"},
        {EditorInspectorTab::captions, "captions", "Captions"},
        {EditorInspectorTab::selection, "selection", "Selection"},
    };
    for (const auto& [tab, raw, shown] : table) {
        EXPECT_EQ(rawValue(tab), raw);
        EXPECT_EQ(title(tab), shown);
        EXPECT_EQ(editorInspectorTab(raw), tab);
    }
    // Parsing takes the raw value exactly: "Look" is a tab's title, yet it names no tab here.
    EXPECT_EQ(editorInspectorTab("Look"), std::nullopt);
    EXPECT_EQ(editorInspectorTab(""), std::nullopt);
}

// The mask inspector's estimate of a running follow reads as the preview's pill does.
TEST(FollowEstimateText, CountsDownInSecondsThenWholeMinutesRoundedUp) {
    struct Case {
        double progress, elapsed;
        const char* text;
    };
    // The estimate is elapsed * (1 - progress) / progress: 1 s at 0.04 gives 0.96 / 0.04 = 24 s.
    // Below 0.04 no figure is given. Fractions round up, so 59.5 s reads as 60 s, while 61 s
    // already reads as 2 min; a finished run still reads 1 s.
    const Case cases[] = {
        {0, 10, "Estimating time\u2026"},   {0.039, 100, "Estimating time\u2026"}, {0.04, 1, "About 24 s left"},
        {0.5, 30, "About 30 s left"},        {0.5, 59.5, "About 60 s left"},       {0.5, 60, "About 1 min left"},
        {0.5, 61, "About 2 min left"},       {0.999, 5, "About 1 s left"},         {1, 5, "About 1 s left"},
        {0.25, 3600, "About 180 min left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remainingTimeText(c.progress, c.elapsed), c.text) << c.progress << " after " << c.elapsed << " s";
        // The other overload takes a tracking that began at 100 and the current time, so the same
        // elapsed time must give the same text.
        EXPECT_EQ(remainingTimeText(c.progress, c.elapsed),
                  remainingTimeText(MaskTracking{{}, c.progress, MaskMotionMode::content, 100}, 100 + c.elapsed));
    }
    // A clock that ran wild still gives a reading, never a wrapped number.
    EXPECT_EQ(remainingTimeText(0.5, std::numeric_limits<double>::quiet_NaN()), "About 1 s left");
    // Here the formula gives about 1.9e301 s, more than any integer type holds, so only the prefix
    // and the missing minus sign are checked, not a figure.
    EXPECT_EQ(remainingTimeText(0.05, 1e300).rfind("About ", 0), 0u);
    EXPECT_EQ(remainingTimeText(0.05, 1e300).find('-'), std::string::npos);
}

TEST(TimeFieldInput, CommitsOnlyRealTimesThatDiffer) {
    struct Case {
        std::string typed;
        double shown;
        // Empty when nothing is to be committed; the text then falls back to the shown value.
        std::optional<double> committed;
        std::string text;
    };
    // A bare number may pass 59 seconds, so 75.5 becomes 1:15.50, but 0:90 is refused because its
    // seconds follow a minutes part. Text keeps two decimals, which is why 3.0006 commits and
    // still reads 0:03.00. The upper limit is inclusive: 86400 s is 1440 minutes and passes, 86401
    // does not.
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

TEST(ConjunctionList, JoinsNamesWithTheLocalesAndAndUsesEnglishUnderTheCLocale) {
    const std::vector<std::string> two{"\u201CLogo\u201D", "\u201CEmail\u201D"};
    const std::vector<std::string> three{"A", "B", "C"};
    EXPECT_EQ(conjunctionList({"A"}, QLocale::c()), "A");
    // Two names take no comma, while three in English take one before "and"; the German list has
    // none before "und".
    EXPECT_EQ(conjunctionList(two, QLocale::c()), "\u201CLogo\u201D and \u201CEmail\u201D");
    EXPECT_EQ(conjunctionList(three, QLocale::c()), "A, B, and C");
    EXPECT_EQ(conjunctionList(three, QLocale(QLocale::German, QLocale::Germany)), "A, B und C");
    // An empty list gives empty text, with no stray conjunction.
    EXPECT_EQ(conjunctionList({}, QLocale::c()), "");
}

}  // namespace
}  // namespace mirovan
