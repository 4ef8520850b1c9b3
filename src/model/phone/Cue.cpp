#include "model/phone/Cue.h"

#include <algorithm>

#include "model/phone/ShellQuote.h"
#include "model/phone/SplitLines.h"
#include "model/project/DocumentDecoding.h"
#include "platform/core/Overloaded.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

bool switchTurnsOn(CueSwitch state, bool currentlyOn) {
    switch (state) {
    case CueSwitch::on:
        return true;
    case CueSwitch::off:
        return false;
    case CueSwitch::toggle:
        break;
    }
    return !currentlyOn;
}

std::string replacedSpaces(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == ' ')
            result += "%s";
        else
            result += c;
    }
    return result;
}

constexpr std::array<std::string_view, 2> kCueKeys{"id", "action"};
constexpr std::array<std::string_view, 7> kCaseKeys{"notification", "openLink", "darkMode", "typeText",
                                                    "airplaneMode", "openApp", "systemKey"};

Json payload(const Json& value) { return Json::object({{"_0", value}}); }

template <class T>
T payloadValue(JsonNode object) {
    return JsonObjectReader(object, "cue payload").required<T>("_0");
}

// Every text of a cue ends up in a shell command line on the phone, which a NUL would cut
// short.
std::string shellText(const JsonObjectReader& reader, std::string_view key) {
    auto text = reader.required<std::string>(key);
    if (text.find('\0') != std::string::npos)
        throw JsonDecodeError("a text for the phone's shell cannot hold a NUL character", std::string(key));
    return text;
}

std::string textPayload(JsonNode object) { return shellText(JsonObjectReader(object, "cue payload"), "_0"); }

}  // namespace

std::string CueAction::shellCommand(bool currentlyOn) const {
    return std::visit(
        Overloaded{
            [](const Notification& n) {
                return "cmd notification post -t " + shellQuoted(n.title) + " mirovan " + shellQuoted(n.text);
            },
            [](const OpenLink& link) { return "am start -a android.intent.action.VIEW -d " + shellQuoted(link.url); },
            [currentlyOn](const DarkMode& mode) {
                return std::string("cmd uimode night ") + (switchTurnsOn(mode.state, currentlyOn) ? "yes" : "no");
            },
            [](const TypeText& typing) { return "input text " + shellQuoted(replacedSpaces(typing.text)); },
            [currentlyOn](const AirplaneMode& mode) {
                return std::string("cmd connectivity airplane-mode ") +
                       (switchTurnsOn(mode.state, currentlyOn) ? "enable" : "disable");
            },
            [](const OpenApp& app) {
                return "monkey -p " + shellQuoted(app.package) + " -c android.intent.category.LAUNCHER 1";
            },
            [](const PressKey& press) {
                switch (press.key) {
                case SystemKey::back:
                    return std::string("input keyevent KEYCODE_BACK");
                case SystemKey::home:
                    return std::string("input keyevent KEYCODE_HOME");
                case SystemKey::recents:
                    break;
                }
                return std::string("input keyevent KEYCODE_APP_SWITCH");
            },
        },
        value);
}

std::optional<std::string> CueAction::stateQueryCommand() const {
    if (std::holds_alternative<DarkMode>(value))
        return "cmd uimode night";
    if (std::holds_alternative<AirplaneMode>(value))
        return "cmd connectivity airplane-mode";
    return std::nullopt;
}

std::optional<bool> CueAction::parseSwitchState(std::string_view output) const {
    std::string_view onText, offText;
    if (std::holds_alternative<DarkMode>(value)) {
        onText = "Night mode: yes";
        offText = "Night mode: no";
    } else if (std::holds_alternative<AirplaneMode>(value)) {
        onText = "enabled";
        offText = "disabled";
    } else {
        return std::nullopt;
    }
    if (output.find(onText) != std::string_view::npos)
        return true;
    if (output.find(offText) != std::string_view::npos)
        return false;
    return std::nullopt;
}

std::vector<std::string> parsePackageList(std::string_view output) {
    std::vector<std::string> names;
    for (const auto& line : splitLines(output)) {
        std::string_view rest(line);
        if (!rest.starts_with("package:"))
            continue;
        rest.remove_prefix(8);
        names.emplace_back(trimmedBlanks(rest));
    }
    std::sort(names.begin(), names.end());
    return names;
}

CueAction JsonCoder<CueAction>::decode(JsonNode json) {
    if (!json.isObject())
        throw JsonDecodeError("expected an object for CueAction");
    std::string_view found;
    int count = 0;
    for (auto key : kCaseKeys) {
        if (json.find(key)) {
            found = key;
            ++count;
        }
    }
    if (count != 1)
        throw JsonDecodeError("Invalid number of keys found, expected one.");
    const JsonNode body = *json.find(found);
    try {
        if (found == "notification") {
            JsonObjectReader reader(body, "notification");
            return {CueAction::Notification{shellText(reader, "title"), shellText(reader, "text")}};
        }
        if (found == "openLink")
            return {CueAction::OpenLink{textPayload(body)}};
        if (found == "darkMode")
            return {CueAction::DarkMode{payloadValue<CueSwitch>(body)}};
        if (found == "typeText")
            return {CueAction::TypeText{textPayload(body)}};
        if (found == "airplaneMode")
            return {CueAction::AirplaneMode{payloadValue<CueSwitch>(body)}};
        if (found == "openApp")
            return {CueAction::OpenApp{textPayload(body)}};
        return {CueAction::PressKey{payloadValue<SystemKey>(body)}};
    } catch (const JsonDecodeError& error) {
        throw error.within(found);
    }
}

Json JsonCoder<CueAction>::encode(const CueAction& action) {
    return std::visit(
        Overloaded{
            [](const CueAction::Notification& n) {
                return Json::object({{"notification", Json::object({{"title", n.title}, {"text", n.text}})}});
            },
            [](const CueAction::OpenLink& link) { return Json::object({{"openLink", payload(link.url)}}); },
            [](const CueAction::DarkMode& mode) {
                return Json::object({{"darkMode", payload(encodeJson(mode.state))}});
            },
            [](const CueAction::TypeText& typing) { return Json::object({{"typeText", payload(typing.text)}}); },
            [](const CueAction::AirplaneMode& mode) {
                return Json::object({{"airplaneMode", payload(encodeJson(mode.state))}});
            },
            [](const CueAction::OpenApp& app) { return Json::object({{"openApp", payload(app.package)}}); },
            [](const CueAction::PressKey& press) {
                return Json::object({{"systemKey", payload(encodeJson(press.key))}});
            },
        },
        action.value);
}

Cue JsonCoder<Cue>::decode(JsonNode json) {
    JsonObjectReader reader(json, "Cue");
    Cue cue;
    cue.id = readId(reader);
    cue.action = reader.required<CueAction>("action");
    cue.unknownKeys = collectUnknownKeys(json, kCueKeys);
    return cue;
}

Json JsonCoder<Cue>::encode(const Cue& cue) {
    return withUnknownKeys(JsonObjectWriter().set("id", cue.id).set("action", cue.action).take(), cue.unknownKeys);
}

}  // namespace mirovan
