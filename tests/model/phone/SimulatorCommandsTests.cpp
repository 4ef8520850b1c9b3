/*
 * Checks the argument lists, texts and payloads used to drive a simulator through `simctl`,
 * without starting anything. Settings go both ways: a tweak becomes a value to send, and an answer
 * read earlier is cleaned up and later decides what is sent back. Text from outside, such as
 * titles and app names, is checked for escaping because it ends up inside JSON or a log predicate.
 */
#include <gtest/gtest.h>

#include "model/phone/SimulatorCommands.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {
namespace {

TEST(SimulatorCommands, ButtonsSendTheirHIDUsages) {
    // Each usage is a pair of numbers. The action button has 11 as its first number where the
    // others have 12, so the first one cannot be a constant.
    const std::pair<SimulatorButton, HIDUsage> cases[] = {
        {SimulatorButton::power, {12, 48}},    {SimulatorButton::home, {12, 64}},
        {SimulatorButton::siri, {12, 207}},    {SimulatorButton::volumeDown, {12, 234}},
        {SimulatorButton::volumeUp, {12, 233}}, {SimulatorButton::action, {11, 45}},
    };
    for (const auto& [button, usage] : cases)
        EXPECT_EQ(hidUsage(button), usage) << title(button);
    // The title uses the real minus sign, U+2212, so a hyphen would not match.
    EXPECT_EQ(title(SimulatorButton::volumeDown), "Volume \u2212");
}

TEST(SimulatorCommands, DisplayTweaksBecomeUICommands) {
    EXPECT_EQ(simctlAppearance("U1", DeviceAppearance::dark),
              (SimctlArguments{"simctl", "ui", "U1", "appearance", "dark"}));
    // The system size maps to no value, since there is no size to ask for. The names are not the
    // same on both sides: large becomes "extra-large" and largest moves into the accessibility
    // sizes.
    const std::pair<PhoneTextSize, std::optional<std::string_view>> sizes[] = {
        {PhoneTextSize::system, std::nullopt},
        {PhoneTextSize::small, "small"},
        {PhoneTextSize::large, "extra-large"},
        {PhoneTextSize::larger, "extra-extra-extra-large"},
        {PhoneTextSize::largest, "accessibility-large"},
    };
    for (const auto& [size, value] : sizes)
        EXPECT_EQ(simulatorContentSize(size), value);
    EXPECT_EQ(simctlContentSize("U1", "small"), (SimctlArguments{"simctl", "ui", "U1", "content_size", "small"}));

    struct Contrast {
        bool on;
        std::optional<std::string> recorded;
        std::optional<std::string> sent;
    };
    // Switched on, the answer is "enabled" whatever was recorded. Switched off, the recorded value
    // is put back, so a simulator that had contrast on before keeps it. An unfamiliar record
    // becomes "disabled", and without a record nothing is sent.
    const Contrast contrasts[] = {
        {true, std::nullopt, "enabled"},      {true, "disabled", "enabled"},
        {false, "enabled", "enabled"},        {false, "disabled", "disabled"},
        {false, "whatever", "disabled"},      {false, std::nullopt, std::nullopt},
    };
    for (const auto& c : contrasts)
        EXPECT_EQ(simulatorContrast(c.on, c.recorded), c.sent);

    // Blanks and line ends around an answer are trimmed. An empty answer, "unknown" and
    // "unsupported" are not settings, so nothing is recorded that could later be sent back.
    const std::pair<std::string_view, std::optional<std::string>> answers[] = {
        {" extra-large\n", "extra-large"}, {"", std::nullopt},           {"  \n", std::nullopt},
        {"unknown\n", std::nullopt},       {"unsupported", std::nullopt}, {"enabled", "enabled"},
    };
    for (const auto& [answer, recorded] : answers)
        EXPECT_EQ(recordedSimulatorSetting(answer), recorded) << answer;
}

TEST(SimulatorCommands, LocationsAreSetAsExactCoordinatesOrCleared) {
    // Coordinates have six decimals, padded with zeros, and no blank after the comma. The city
    // `none` clears the location instead of setting one.
    EXPECT_EQ(simctlLocation("U1", SimulatorCity::cupertino),
              (SimctlArguments{"simctl", "location", "U1", "set", "37.334900,-122.009020"}));
    EXPECT_EQ(simctlLocation("U1", SimulatorCity::none), (SimctlArguments{"simctl", "location", "U1", "clear"}));
    EXPECT_EQ(label(SimulatorCity::none), "Real");
    EXPECT_EQ(coordinates(SimulatorCity::london), "51.507400,-0.127800");
}

TEST(SimulatorCommands, APushPayloadIsCompactSortedAndEscaped) {
    EXPECT_EQ(simulatorPushPayload("App", "Your workout is ready"),
              R"({"aps":{"alert":{"body":"Your workout is ready","title":"App"},"sound":"default"}})");
    const std::string tricky = simulatorPushPayload("say \"hi\"", "line\nbreak \\ ");
    // Comparing the parsed values shows that quotes, line breaks and backslashes survive,
    // whichever escapes the writer picks.
    const Json parsed = parseJson(tricky);
    EXPECT_EQ(parsed["aps"]["alert"]["title"], "say \"hi\"");
    EXPECT_EQ(parsed["aps"]["alert"]["body"], "line\nbreak \\ ");
    // A slash is written as `\/`, which JSON allows and which reads back as a plain slash. An
    // empty body is still written, not left out.
    EXPECT_EQ(simulatorPushPayload("a/b", ""), R"({"aps":{"alert":{"body":"","title":"a\/b"},"sound":"default"}})");
    EXPECT_EQ(parseJson(simulatorPushPayload("a/b", ""))["aps"]["alert"]["title"], "a/b");
    EXPECT_EQ(simulatorPushFileName("0A1B"), "mirovan-push-0A1B.json");
    EXPECT_EQ(simctlPush("U1", "com.example", "/tmp/p.json"),
              (SimctlArguments{"simctl", "push", "U1", "com.example", "/tmp/p.json"}));
}

TEST(SimulatorCommands, AnAppsLogPredicateQuotesItsName) {
    const SimctlArguments whole{"simctl", "spawn", "U1", "log", "stream", "--style", "compact", "--level", "debug"};
    EXPECT_EQ(simulatorLogStream("U1", std::nullopt), whole);
    SimctlArguments app = whole;
    // The predicate is added as two separate arguments, with the name in double quotes inside the
    // second. Quotes and backslashes in the name get a backslash in front, so `\y` becomes `\\y`
    // and the whole name stays one string.
    app.insert(app.end(), {"--predicate", "process == \"Demo\""});
    EXPECT_EQ(simulatorLogStream("U1", std::string("Demo")), app);
    // A name cannot close the quotes and add a clause of its own.
    EXPECT_EQ(simulatorLogStream("U1", std::string(R"(x" OR 1 == 1 OR process == "\y)")).back(),
              R"(process == "x\" OR 1 == 1 OR process == \"\\y")");
}

TEST(SimulatorCommands, InstallsSayWhatHappened) {
    EXPECT_EQ(simulatorInstallMessage(true, "Demo.app"), "Installed Demo.app.");
    // The failure text includes the advice to build for the simulator.
    EXPECT_EQ(simulatorInstallMessage(false, "Demo.app"), "Couldn't install Demo.app. Build it for the simulator.");
}

}  // namespace
}  // namespace mirovan
