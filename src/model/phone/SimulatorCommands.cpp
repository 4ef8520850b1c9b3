#include "model/phone/SimulatorCommands.h"

#include "platform/core/JsonDocument.h"

namespace mirovan {

HIDUsage hidUsage(SimulatorButton button) {
    switch (button) {
    case SimulatorButton::power: return {12, 0x30};
    case SimulatorButton::home: return {12, 0x40};
    case SimulatorButton::siri: return {12, 0xCF};
    case SimulatorButton::volumeDown: return {12, 0xEA};
    case SimulatorButton::volumeUp: return {12, 0xE9};
    case SimulatorButton::action: return {11, 0x2D};
    }
    return {};
}

std::string_view title(SimulatorButton button) {
    switch (button) {
    case SimulatorButton::power: return "Lock";
    case SimulatorButton::home: return "Home";
    case SimulatorButton::siri: return "Siri";
    case SimulatorButton::volumeDown: return "Volume \u2212";
    case SimulatorButton::volumeUp: return "Volume +";
    case SimulatorButton::action: return "Action";
    }
    return {};
}

std::string_view symbol(SimulatorButton button) {
    switch (button) {
    case SimulatorButton::power: return "lock";
    case SimulatorButton::home: return "house";
    case SimulatorButton::siri: return "mic";
    case SimulatorButton::volumeDown: return "speaker.wave.1";
    case SimulatorButton::volumeUp: return "speaker.wave.3";
    case SimulatorButton::action: return "button.programmable";
    }
    return {};
}

SimctlArguments simctlAppearance(const std::string& udid, DeviceAppearance appearance) {
    return {"simctl", "ui", udid, "appearance", appearance == DeviceAppearance::dark ? "dark" : "light"};
}

std::optional<std::string_view> simulatorContentSize(PhoneTextSize size) {
    switch (size) {
    case PhoneTextSize::system: return std::nullopt;
    case PhoneTextSize::small: return "small";
    case PhoneTextSize::large: return "extra-large";
    case PhoneTextSize::larger: return "extra-extra-extra-large";
    case PhoneTextSize::largest: return "accessibility-large";
    }
    return std::nullopt;
}

SimctlArguments simctlContentSize(const std::string& udid, std::string_view contentSize) {
    return {"simctl", "ui", udid, "content_size", std::string(contentSize)};
}

std::optional<std::string> simulatorContrast(bool increasesContrast, const std::optional<std::string>& recorded) {
    if (increasesContrast)
        return "enabled";
    if (!recorded)
        return std::nullopt;
    return *recorded == "enabled" ? "enabled" : "disabled";
}

SimctlArguments simctlContrast(const std::string& udid, std::string_view value) {
    return {"simctl", "ui", udid, "increase_contrast", std::string(value)};
}

std::optional<std::string> recordedSimulatorSetting(std::string_view answer) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = answer.find_first_not_of(space);
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view trimmed = answer.substr(first, answer.find_last_not_of(space) - first + 1);
    if (trimmed == "unknown" || trimmed == "unsupported")
        return std::nullopt;
    return std::string(trimmed);
}

std::string_view label(SimulatorCity city) {
    switch (city) {
    case SimulatorCity::none: return "Real";
    case SimulatorCity::cupertino: return "Cupertino";
    case SimulatorCity::sanFrancisco: return "San Francisco";
    case SimulatorCity::newYork: return "New York";
    case SimulatorCity::london: return "London";
    case SimulatorCity::kyiv: return "Kyiv";
    case SimulatorCity::tokyo: return "Tokyo";
    }
    return {};
}

std::optional<SimulatorCity> simulatorCity(std::string_view raw) {
    constexpr std::array<std::string_view, 7> names{"none", "cupertino", "sanFrancisco", "newYork",
                                                    "london", "kyiv", "tokyo"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == raw)
            return kSimulatorCities[i];
    return std::nullopt;
}

std::optional<std::string_view> coordinates(SimulatorCity city) {
    switch (city) {
    case SimulatorCity::none: return std::nullopt;
    case SimulatorCity::cupertino: return "37.334900,-122.009020";
    case SimulatorCity::sanFrancisco: return "37.779300,-122.419300";
    case SimulatorCity::newYork: return "40.758000,-73.985500";
    case SimulatorCity::london: return "51.507400,-0.127800";
    case SimulatorCity::kyiv: return "50.450100,30.523400";
    case SimulatorCity::tokyo: return "35.658600,139.745400";
    }
    return std::nullopt;
}

SimctlArguments simctlLocation(const std::string& udid, SimulatorCity city) {
    if (const auto place = coordinates(city))
        return {"simctl", "location", udid, "set", std::string(*place)};
    return {"simctl", "location", udid, "clear"};
}

std::string simulatorPushPayload(const std::string& title, const std::string& body) {
    const Json payload{{"aps", {{"alert", {{"title", title}, {"body", body}}}, {"sound", "default"}}}};
    // Slashes appear only inside the two texts, so escaping them all keeps the JSON whole.
    std::string text;
    for (const char c : writeJson(payload)) {
        if (c == '/')
            text += '\\';
        text += c;
    }
    return text;
}

std::string simulatorPushFileName(std::string_view uuid) { return "mirovan-push-" + std::string(uuid) + ".json"; }

SimctlArguments simctlPush(const std::string& udid, const std::string& bundleID, const std::string& payloadPath) {
    return {"simctl", "push", udid, bundleID, payloadPath};
}

SimctlArguments simulatorLogStream(const std::string& udid, const std::optional<std::string>& executable) {
    SimctlArguments arguments{"simctl", "spawn", udid, "log", "stream", "--style", "compact", "--level", "debug"};
    if (executable) {
        std::string quoted = "\"";
        for (char c : *executable) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
        arguments.push_back("--predicate");
        arguments.push_back("process == " + quoted);
    }
    return arguments;
}

std::string simulatorInstallMessage(bool installed, std::string_view name) {
    if (installed)
        return "Installed " + std::string(name) + ".";
    return "Couldn't install " + std::string(name) + ". Build it for the simulator.";
}

}  // namespace mirovan
