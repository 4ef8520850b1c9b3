#include "model/phone/DeviceOverride.h"

#include <array>

#include "model/phone/AndroidPackageName.h"
#include "model/phone/ShellQuote.h"
#include "model/phone/SplitLines.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

std::optional<std::string> nonEmpty(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

// The last blank-separated word of a line.
std::string_view lastWord(std::string_view line) {
    line = trimmedBlanks(line);
    const size_t blank = line.find_last_of(" \t");
    return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

DeviceOverride radioOverride(std::string id, std::string key, std::string radio) {
    auto command = [radio](bool enabled) {
        return ShellCommandList{{"svc", radio, enabled ? "enable" : "disable"}};
    };
    return {
        std::move(id),
        {"settings", "get", "global", std::move(key)},
        [](std::string_view output) -> std::optional<std::string> {
            return trimmedWhitespace(output) == "0" ? "0" : "1";
        },
        [command](const std::string& value) { return command(value != "0"); },
        [command](const std::optional<std::string>& value) { return command(!(value && *value == "0")); },
    };
}

ShellCommandList batteryCommands(std::string_view battery) {
    const auto set = [](const char* key, const char* value) {
        return ShellCommand{"dumpsys", "battery", "set", key, value};
    };
    const auto unplugged = [&](const char* level) {
        return ShellCommandList{{"dumpsys", "battery", "unplug"}, set("status", "3"), set("level", level)};
    };
    switch (fromRawText<PhoneBattery>(battery).value_or(PhoneBattery::real)) {
    case PhoneBattery::full: return unplugged("100");
    case PhoneBattery::low: return unplugged("15");
    case PhoneBattery::critical: return unplugged("4");
    case PhoneBattery::charging: return {set("ac", "1"), set("status", "2"), set("level", "64")};
    case PhoneBattery::real: break;
    }
    return {{"dumpsys", "battery", "reset"}};
}

std::string_view doNotDisturbWord(const std::optional<std::string>& mode) {
    if (!mode)
        return "off";
    static constexpr std::array<std::string_view, 4> words{"off", "priority", "none", "alarms"};
    const auto number = parseWholeInteger(*mode, 10);
    return number && *number >= 0 && *number < 4 ? words[static_cast<size_t>(*number)] : "off";
}

ShellCommandList layoutBoundsCommands(const std::string& value) {
    return {{"setprop", "debug.layout", shellQuoted(value)}, {"service", "call", "activity", "1599295570"}};
}

ShellCommandList navigationCommands(const std::string& overlay) {
    return {{"cmd", "overlay", "enable-exclusive", "--category", shellQuoted(overlay)}};
}

const std::array<const DeviceOverride*, 13>& catalogue() {
    static const std::array<const DeviceOverride*, 13> all{
        &DeviceOverride::fontScale(),     &DeviceOverride::autoRotate(),         &DeviceOverride::userRotation(),
        &DeviceOverride::accentOverlay(), &DeviceOverride::navigation(),         &DeviceOverride::layoutBounds(),
        &DeviceOverride::doNotDisturb(),  &DeviceOverride::headsUp(),            &DeviceOverride::notificationVolume(),
        &DeviceOverride::battery(),       &DeviceOverride::batterySaver(),       &DeviceOverride::mobileData(),
        &DeviceOverride::wifi(),
    };
    return all;
}

}  // namespace

DeviceOverride DeviceOverride::setting(std::string_view ns, std::string_view key) {
    const std::string space(ns), name(key);
    auto put = [space, name](const std::string& value) {
        return ShellCommandList{{"settings", "put", space, name, shellQuoted(value)}};
    };
    return {
        space + "." + name,
        {"settings", "get", space, name},
        [](std::string_view output) -> std::optional<std::string> {
            const auto value = trimmedWhitespace(output);
            if (value == "null")
                return std::nullopt;
            return nonEmpty(value);
        },
        put,
        [put, space, name](const std::optional<std::string>& value) {
            return value ? put(*value) : ShellCommandList{{"settings", "delete", space, name}};
        },
    };
}

DeviceOverride DeviceOverride::appLocale(std::string_view package) {
    const std::string quotedPackage = shellQuoted(package);
    auto set = [quotedPackage](const std::string& locales) {
        return ShellCommandList{{"cmd", "locale", "set-app-locales", quotedPackage, "--locales", shellQuoted(locales)}};
    };
    return {
        std::string(kAppLocalePrefix) + std::string(package),
        {"cmd", "locale", "get-app-locales", quotedPackage},
        [](std::string_view output) -> std::optional<std::string> {
            const size_t open = output.rfind('[');
            const size_t close = output.rfind(']');
            if (open == std::string_view::npos || close == std::string_view::npos || open > close)
                return std::nullopt;
            return std::string(output.substr(open + 1, close - open - 1));
        },
        set,
        // No value: the empty list puts the app back on the system language.
        [set](const std::optional<std::string>& value) { return set(value.value_or("")); },
    };
}

std::optional<DeviceOverride> DeviceOverride::forID(std::string_view id) {
    if (id.starts_with(kAppLocalePrefix)) {
        const auto package = id.substr(kAppLocalePrefix.size());
        if (!isAndroidPackageName(package))
            return std::nullopt;
        return appLocale(package);
    }
    for (const DeviceOverride* entry : catalogue())
        if (entry->id == id)
            return *entry;
    return std::nullopt;
}

const DeviceOverride& DeviceOverride::fontScale() {
    static const DeviceOverride entry = setting("system", "font_scale");
    return entry;
}

const DeviceOverride& DeviceOverride::autoRotate() {
    static const DeviceOverride entry = setting("system", "accelerometer_rotation");
    return entry;
}

const DeviceOverride& DeviceOverride::userRotation() {
    static const DeviceOverride entry = setting("system", "user_rotation");
    return entry;
}

const DeviceOverride& DeviceOverride::accentOverlay() {
    static const DeviceOverride entry = setting("secure", "theme_customization_overlay_packages");
    return entry;
}

const DeviceOverride& DeviceOverride::headsUp() {
    static const DeviceOverride entry = setting("global", "heads_up_notifications_enabled");
    return entry;
}

const DeviceOverride& DeviceOverride::navigation() {
    static const DeviceOverride entry{
        "navigation",
        {"cmd", "overlay", "list"},
        [](std::string_view output) -> std::optional<std::string> {
            for (const auto& line : splitLines(output))
                if (line.find("[x]") != std::string::npos &&
                    line.find("com.android.internal.systemui.navbar.") != std::string::npos)
                    return nonEmpty(lastWord(line));
            return std::nullopt;
        },
        navigationCommands,
        [](const std::optional<std::string>& value) { return value ? navigationCommands(*value) : ShellCommandList{}; },
    };
    return entry;
}

const DeviceOverride& DeviceOverride::layoutBounds() {
    static const DeviceOverride entry{
        "layoutBounds",
        {"getprop", "debug.layout"},
        [](std::string_view output) { return nonEmpty(trimmedWhitespace(output)); },
        layoutBoundsCommands,
        [](const std::optional<std::string>& value) { return layoutBoundsCommands(value.value_or("false")); },
    };
    return entry;
}

const DeviceOverride& DeviceOverride::doNotDisturb() {
    static const DeviceOverride entry{
        "doNotDisturb",
        {"settings", "get", "global", "zen_mode"},
        [](std::string_view output) -> std::optional<std::string> {
            const auto value = trimmedWhitespace(output);
            if (!parseWholeInteger(value, 10))
                return std::nullopt;
            return std::string(value);
        },
        [](const std::string& value) { return ShellCommandList{{"cmd", "notification", "set_dnd", shellQuoted(value)}}; },
        [](const std::optional<std::string>& value) {
            return ShellCommandList{{"cmd", "notification", "set_dnd", std::string(doNotDisturbWord(value))}};
        },
    };
    return entry;
}

const DeviceOverride& DeviceOverride::notificationVolume() {
    static const DeviceOverride entry{
        "notificationVolume",
        {"cmd", "media_session", "volume", "--stream", "5", "--get"},
        parseNotificationVolume,
        [](const std::string& value) { return ShellCommandList{notificationVolumeCommand(value)}; },
        [](const std::optional<std::string>& value) {
            return value ? ShellCommandList{notificationVolumeCommand(*value)} : ShellCommandList{};
        },
    };
    return entry;
}

const DeviceOverride& DeviceOverride::battery() {
    static const DeviceOverride entry{
        "battery",
        {"dumpsys", "battery"},
        [](std::string_view) -> std::optional<std::string> { return "real"; },
        [](const std::string& value) { return batteryCommands(value); },
        [](const std::optional<std::string>&) { return ShellCommandList{{"dumpsys", "battery", "reset"}}; },
    };
    return entry;
}

const DeviceOverride& DeviceOverride::batterySaver() {
    static const DeviceOverride entry{
        "batterySaver",
        {"settings", "get", "global", "low_power"},
        [](std::string_view output) -> std::optional<std::string> {
            return trimmedWhitespace(output) == "1" ? "1" : "0";
        },
        [](const std::string& value) { return ShellCommandList{{"cmd", "power", "set-mode", shellQuoted(value)}}; },
        [](const std::optional<std::string>& value) {
            return ShellCommandList{{"cmd", "power", "set-mode", shellQuoted(value.value_or("0"))}};
        },
    };
    return entry;
}

const DeviceOverride& DeviceOverride::mobileData() {
    static const DeviceOverride entry = radioOverride("mobileData", "mobile_data", "data");
    return entry;
}

const DeviceOverride& DeviceOverride::wifi() {
    static const DeviceOverride entry = radioOverride("wifi", "wifi_on", "wifi");
    return entry;
}

std::optional<std::string> parseNotificationVolume(std::string_view output) {
    static constexpr std::string_view phrase = "volume is ";
    for (size_t at = output.find(phrase); at != std::string_view::npos; at = output.find(phrase, at + 1)) {
        const size_t digits = at + phrase.size();
        size_t end = digits;
        while (end < output.size() && output[end] >= '0' && output[end] <= '9')
            ++end;
        if (end > digits)
            return std::string(output.substr(digits, end - digits));
    }
    return std::nullopt;
}

ShellCommand notificationVolumeCommand(std::string_view value) {
    return {"cmd", "media_session", "volume", "--stream", "5", "--set", shellQuoted(value)};
}

std::optional<std::string> accentOverlayJSON(PhoneAccent accent) {
    std::string_view colour;
    switch (accent) {
    case PhoneAccent::system: return std::nullopt;
    case PhoneAccent::blue: colour = "1A73E8"; break;
    case PhoneAccent::green: colour = "1E8E3E"; break;
    case PhoneAccent::orange: colour = "F29900"; break;
    case PhoneAccent::red: colour = "D93025"; break;
    case PhoneAccent::purple: colour = "8E24AA"; break;
    case PhoneAccent::pink: colour = "E91E63"; break;
    }
    return "{\"android.theme.customization.system_palette\":\"" + std::string(colour) +
           "\",\"android.theme.customization.color_source\":\"preset\","
           "\"android.theme.customization.theme_style\":\"TONAL_SPOT\"}";
}

}  // namespace mirovan
