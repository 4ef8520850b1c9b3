/*
 * Checks one table in both directions, so each tab's raw value leads back to the same tab and its
 * title stays a separate text.
 */
#include "editor/inspector/EditorInspectorTab.h"

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>
#include <vector>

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
    // The lookup is exact: a capital letter makes "Look" a title, not a raw value, and empty text
    // matches no tab.
    EXPECT_EQ(editorInspectorTab("Look"), std::nullopt);
    EXPECT_EQ(editorInspectorTab(""), std::nullopt);
}

}  // namespace
}  // namespace mirovan
