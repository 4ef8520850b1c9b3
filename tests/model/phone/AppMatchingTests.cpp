#include <gtest/gtest.h>

#include "model/phone/AppMatching.h"

namespace mirovan {
namespace {

TEST(MatchApps, TheFirstTierWithAMatchDecidesAndTheShortestLabelWinsInIt) {
    const std::vector<AppCandidate> apps = {
        {"com.apple.reminders", "Reminders"},
        {"com.example.remindersplus", "Reminders Plus"},
        {"com.example.notes", "Notes"},
        {"com.example.mail", "Mail"},
        {"org.other.mail", "Post"},
        {"com.example.todo", "Tödö"},
        {"com.example.todolist", "My Lists"},
    };
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"  COM.EXAMPLE.NOTES\n", "com.example.notes"},  // exact id, trimmed and in any case
        {"reminders plus", "com.example.remindersplus"},  // exact label beats the prefix tier
        {"remind", "com.apple.reminders"},                // prefix: the shorter label
        {"mail", "com.example.mail"},                     // the label tier before the last id part
        {"post", "org.other.mail"},
        {"todo", "com.example.todo"},                      // last id part; "Tödö" is no prefix match
        {"dolis", "com.example.todolist"},                 // substring of the id
        {"", std::nullopt},
        {"camera", std::nullopt},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(matchApps(query, apps), expected) << query;
}

TEST(MatchApps, LabelLengthCountsCharactersAndTiesKeepTheListOrder) {
    // "Café" is five bytes but four characters, as long as "Cafe".
    EXPECT_EQ(matchApps("caf", {{"a.one", "Café"}, {"a.two", "Cafe"}}), "a.one");
    EXPECT_EQ(matchApps("caf", {{"a.two", "Cafe"}, {"a.one", "Café"}}), "a.two");
    EXPECT_EQ(matchApps("caf", {{"a.three", "Cafeteria"}, {"a.one", "Café"}}), "a.one");
}

TEST(MatchApps, CaseAndWhiteSpaceAreUnicodes) {
    const std::vector<AppCandidate> apps = {
        {"de.example.uebernahme", "Übernehmen"},
        {"ru.example.maps", "Карты"},
        {"gr.example.road", "ΟΔΟΣ"},
    };
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"übernehmen", "de.example.uebernahme"},
        {"ÜBERNEHMEN", "de.example.uebernahme"},
        {"\u00A0карты\u3000", "ru.example.maps"},  // no-break and ideographic spaces trim
        {"кар", "ru.example.maps"},
        {"οδος", "gr.example.road"},                   // Σ ending a word lower-cases to ς
        {"\u3000", std::nullopt},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(matchApps(query, apps), expected) << query;
}

}  // namespace
}  // namespace mirovan
