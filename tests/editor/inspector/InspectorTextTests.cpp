#include <gtest/gtest.h>

#include "editor/inspector/ConjunctionList.h"
#include "editor/inspector/EditorInspectorTab.h"
#include "editor/inspector/TimeFieldInput.h"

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
    EXPECT_EQ(editorInspectorTab("Look"), std::nullopt);
    EXPECT_EQ(editorInspectorTab(""), std::nullopt);
}

TEST(TimeFieldInput, CommitsOnlyRealTimesThatDiffer) {
    struct Case {
        std::string typed;
        double shown;
        std::optional<double> committed;
        std::string text;
    };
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
    EXPECT_EQ(conjunctionList(two, QLocale::c()), "\u201CLogo\u201D and \u201CEmail\u201D");
    EXPECT_EQ(conjunctionList(three, QLocale::c()), "A, B, and C");
    EXPECT_EQ(conjunctionList(three, QLocale(QLocale::German, QLocale::Germany)), "A, B und C");
    EXPECT_EQ(conjunctionList({}, QLocale::c()), "");
}

}  // namespace
}  // namespace mirovan
