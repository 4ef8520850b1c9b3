#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/EnumCoding.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

enum class CueSwitch { on, off, toggle };
enum class SystemKey { back, home, recents };

template <>
struct EnumTexts<CueSwitch> {
    static constexpr std::string_view name = "CueSwitch";
    static constexpr std::array<EnumText<CueSwitch>, 3> table{{
        {CueSwitch::on, "on"},
        {CueSwitch::off, "off"},
        {CueSwitch::toggle, "toggle"},
    }};
};

template <>
struct EnumTexts<SystemKey> {
    static constexpr std::string_view name = "SystemKey";
    static constexpr std::array<EnumText<SystemKey>, 3> table{{
        {SystemKey::back, "back"},
        {SystemKey::home, "home"},
        {SystemKey::recents, "recents"},
    }};
};

// A scripted action on an Android phone; each becomes one shell command line.
struct CueAction {
    struct Notification {
        std::string title;
        std::string text;
        friend bool operator==(const Notification&, const Notification&) = default;
    };
    struct OpenLink {
        std::string url;
        friend bool operator==(const OpenLink&, const OpenLink&) = default;
    };
    struct DarkMode {
        CueSwitch state;
        friend bool operator==(const DarkMode&, const DarkMode&) = default;
    };
    struct TypeText {
        std::string text;
        friend bool operator==(const TypeText&, const TypeText&) = default;
    };
    struct AirplaneMode {
        CueSwitch state;
        friend bool operator==(const AirplaneMode&, const AirplaneMode&) = default;
    };
    struct OpenApp {
        std::string package;
        friend bool operator==(const OpenApp&, const OpenApp&) = default;
    };
    struct PressKey {
        SystemKey key;
        friend bool operator==(const PressKey&, const PressKey&) = default;
    };

    std::variant<Notification, OpenLink, DarkMode, TypeText, AirplaneMode, OpenApp, PressKey> value;

    // The command line for adb's shell. `currentlyOn` matters only for a toggle switch.
    std::string shellCommand(bool currentlyOn) const;
    // The command that reads a switch's state before a toggle; nothing for other actions.
    std::optional<std::string> stateQueryCommand() const;
    // Whether the query output says the switch is on; nothing when it does not tell.
    std::optional<bool> parseSwitchState(std::string_view output) const;

    friend bool operator==(const CueAction&, const CueAction&) = default;
};

struct Cue {
    Uuid id = Uuid::random();
    CueAction action;
    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const Cue&, const Cue&) = default;
};

// Package names from "pm list packages" output, sorted.
std::vector<std::string> parsePackageList(std::string_view output);

// {"notification": {"title", "text"}} or {"<case>": {"_0": payload}}: exactly one case key.
template <>
struct JsonCoder<CueAction> {
    static CueAction decode(JsonNode json);
    static Json encode(const CueAction& action);
};

template <>
struct JsonCoder<Cue> {
    static Cue decode(JsonNode json);
    static Json encode(const Cue& cue);
};

}  // namespace mirovan
