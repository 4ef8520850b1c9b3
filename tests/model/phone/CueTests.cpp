/*
 * Follows cues from JSON to the shell command lines they run on the phone, and reads back what the
 * phone answers. An action builds its command from its own payload plus the current switch state,
 * which is obtained by running its query command and parsing the output. Decoding is the gate for
 * bad input: wrong shapes and texts with a NUL raise JsonDecodeError before a command can be
 * built. The package list parser is checked at the end.
 */
#include <gtest/gtest.h>

#include "model/phone/Cue.h"

namespace mirovan {
namespace {

using A = CueAction;

TEST(CueAction, BuildsOneQuotedCommandLinePerAction) {
    struct Case {
        CueAction action;
        bool currentlyOn;
        std::string command;
    };
    // A quote inside a text closes the quoting, adds an escaped quote and opens it again, so Don't
    // becomes 'Don'\''t'. Typed spaces become %s, which Android's input command turns back into
    // spaces. The current state matters for toggle alone: dark mode that is on toggles to "no",
    // while an explicit on stays "yes" either way.
    const Case cases[] = {
        {{A::Notification{"Don't", "Body; rm -rf /"}}, false,
         "cmd notification post -t 'Don'\\''t' mirovan 'Body; rm -rf /'"},
        {{A::OpenLink{"https://a.example/?q=$(id)"}}, false,
         "am start -a android.intent.action.VIEW -d 'https://a.example/?q=$(id)'"},
        {{A::TypeText{"hello world"}}, false, "input text 'hello%sworld'"},
        {{A::OpenApp{""}}, false, "monkey -p '' -c android.intent.category.LAUNCHER 1"},
        {{A::DarkMode{CueSwitch::toggle}}, true, "cmd uimode night no"},
        {{A::DarkMode{CueSwitch::toggle}}, false, "cmd uimode night yes"},
        {{A::DarkMode{CueSwitch::on}}, true, "cmd uimode night yes"},
        {{A::AirplaneMode{CueSwitch::off}}, false, "cmd connectivity airplane-mode disable"},
        {{A::AirplaneMode{CueSwitch::toggle}}, false, "cmd connectivity airplane-mode enable"},
        {{A::PressKey{SystemKey::recents}}, false, "input keyevent KEYCODE_APP_SWITCH"},
        {{A::PressKey{SystemKey::back}}, false, "input keyevent KEYCODE_BACK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.action.shellCommand(c.currentlyOn), c.command);
}

TEST(CueAction, ReadsSwitchStates) {
    const CueAction dark{A::DarkMode{CueSwitch::toggle}};
    const CueAction airplane{A::AirplaneMode{CueSwitch::toggle}};
    // Each switch has its own wording: yes or no for dark mode, enabled or disabled for airplane
    // mode. Unrecognised output gives no state instead of a guessed one.
    EXPECT_EQ(dark.parseSwitchState("Night mode: yes"), true);
    EXPECT_EQ(dark.parseSwitchState("Night mode: no"), false);
    EXPECT_EQ(dark.parseSwitchState("unknown"), std::nullopt);
    EXPECT_EQ(airplane.parseSwitchState("Airplane mode disabled"), false);
    EXPECT_EQ(airplane.parseSwitchState("enabled"), true);
    // An action without a switch has no state, even when the output would suit another action.
    EXPECT_EQ(CueAction{A::OpenApp{"x"}}.parseSwitchState("enabled"), std::nullopt);
    EXPECT_EQ(dark.stateQueryCommand(), "cmd uimode night");
    EXPECT_EQ(airplane.stateQueryCommand(), "cmd connectivity airplane-mode");
    EXPECT_EQ(CueAction{A::TypeText{"x"}}.stateQueryCommand(), std::nullopt);
}

TEST(Cue, RoundTripsEveryActionThroughJson) {
    // The list is written out by hand, so a new action is covered only once it is added here.
    const CueAction actions[] = {
        {A::Notification{"T", "B"}}, {A::OpenLink{"u"}},  {A::DarkMode{CueSwitch::off}},
        {A::TypeText{"t"}},          {A::AirplaneMode{CueSwitch::toggle}}, {A::OpenApp{"com.a"}},
        {A::PressKey{SystemKey::home}},
    };
    for (const auto& action : actions) {
        const Cue cue{Uuid::random(), action};
        EXPECT_EQ(decodeJson<Cue>(parseJson(writeJson(encodeJson(cue)))), cue);
    }
    // The round trip would still pass if writer and reader changed together, so this fixes the
    // text itself: the case name as the key, with an unlabelled value under "_0".
    EXPECT_EQ(writeJson(encodeJson(CueAction{A::DarkMode{CueSwitch::toggle}})), R"({"darkMode":{"_0":"toggle"}})");
}

TEST(Cue, DecodingRefusesAmbiguousOrBadActions) {
    try {
        decodeJson<CueAction>(parseJson(R"({"darkMode":{"_0":"on"},"openApp":{"_0":"x"}})"));
        FAIL() << "two case keys decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.reason(), "Invalid number of keys found, expected one.");
    }
    EXPECT_THROW(decodeJson<CueAction>(parseJson(R"({"unknown":{}})")), JsonDecodeError);
    EXPECT_THROW(decodeJson<CueAction>(parseJson(R"({"darkMode":{"_0":"maybe"}})")), JsonDecodeError);
    // The notification lacks its text, and a missing field is an error rather than an empty
    // string.
    EXPECT_THROW(decodeJson<CueAction>(parseJson(R"({"notification":{"title":"t"}})")), JsonDecodeError);
    // A key that names no case is not counted.
    EXPECT_EQ(decodeJson<CueAction>(parseJson(R"({"darkMode":{"_0":"toggle"},"extra":1})")),
              (CueAction{A::DarkMode{CueSwitch::toggle}}));
    // A cue without an id is refused too, though its action is valid.
    EXPECT_THROW(decodeJson<Cue>(parseJson(R"({"action":{"openApp":{"_0":"x"}}})")), JsonDecodeError);
}

// Every text of a cue goes into a shell command line on the phone, which a NUL would cut
// short.
TEST(Cue, TextsWithANulAreRefused) {
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at "a".
    const std::string nul("a\0b", 3);
    // Each entry has a NUL in a single text and is valid otherwise, so the refusal can have no
    // other cause. Both notification texts get their own entry, as each is checked.
    const Json actions[] = {
        {{"notification", {{"title", nul}, {"text", "body"}}}},
        {{"notification", {{"title", "title"}, {"text", nul}}}},
        {{"openLink", {{"_0", nul}}}},
        {{"typeText", {{"_0", nul}}}},
        {{"openApp", {{"_0", nul}}}},
    };
    for (const auto& action : actions) {
        try {
            decodeJson<Cue>(Json{{"id", Uuid::random().text()}, {"action", action}});
            ADD_FAILURE() << action.dump();
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.reason(), "a text for the phone's shell cannot hold a NUL character");
        }
    }
    EXPECT_EQ(decodeJson<Cue>(Json{{"id", Uuid::random().text()}, {"action", {{"typeText", {{"_0", "a b"}}}}}}).action,
              (CueAction{A::TypeText{"a b"}}));
}

TEST(PackageList, KeepsPrefixedLinesSorted) {
    // The sort goes by character code, which puts the capital Z before the lower-case names. The
    // space after com.a is trimmed, and lines without the prefix are dropped.
    EXPECT_EQ(parsePackageList("package:com.b\npackage:com.a \n\nnot a package\r\npackage:Zed"),
              (std::vector<std::string>{"Zed", "com.a", "com.b"}));
}

}  // namespace
}  // namespace mirovan
