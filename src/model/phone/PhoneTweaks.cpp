#include "model/phone/PhoneTweaks.h"

#include "model/look/LenientMember.h"
#include "model/phone/ShellLine.h"
#include "model/phone/ShellQuote.h"

namespace mirovan {

namespace {

std::string_view animationFactor(AnimationSpeed speed) {
    switch (speed) {
    case AnimationSpeed::off:
        return "0";
    case AnimationSpeed::normal:
        break;
    case AnimationSpeed::slow2x:
        return "2";
    case AnimationSpeed::slow5x:
        return "5";
    case AnimationSpeed::slow10x:
        return "10";
    }
    return "1";
}

}  // namespace

std::string PhoneTweaks::restoreGuardScript(const ShellCommandList& commands) {
    return "trap '' HUP; while read -r line; do [ \"$line\" = disarm ] && exit 0; done; " + shellLine(commands);
}

PhoneTweaks JsonCoder<PhoneTweaks>::decode(JsonNode json) {
    if (!json.isObject())
        throw JsonDecodeError("expected an object for PhoneTweaks");
    PhoneTweaks tweaks;
    readLenient(json, "textSize", tweaks.textSize);
    readLenient(json, "rotation", tweaks.rotation);
    readLenient(json, "navigation", tweaks.navigation);
    readLenient(json, "accent", tweaks.accent);
    readLenient(json, "showsLayoutBounds", tweaks.showsLayoutBounds);
    readLenient(json, "increasesContrast", tweaks.increasesContrast);
    return tweaks;
}

Json JsonCoder<PhoneTweaks>::encode(const PhoneTweaks& tweaks) {
    return JsonObjectWriter()
        .set("textSize", tweaks.textSize)
        .set("rotation", tweaks.rotation)
        .set("navigation", tweaks.navigation)
        .set("accent", tweaks.accent)
        .set("showsLayoutBounds", tweaks.showsLayoutBounds)
        .set("increasesContrast", tweaks.increasesContrast)
        .take();
}

ShellCommandList animationReadCommands() {
    ShellCommandList commands;
    for (auto key : kAnimationScaleKeys)
        commands.push_back({"settings", "get", "global", std::string(key)});
    return commands;
}

ShellCommandList animationSettingsCommands(AnimationSpeed speed) {
    ShellCommandList commands;
    for (auto key : kAnimationScaleKeys)
        commands.push_back({"settings", "put", "global", std::string(key), std::string(animationFactor(speed))});
    return commands;
}

ShellCommandList animationRestoreCommands(const std::map<std::string, std::string>& remembered) {
    ShellCommandList commands;
    for (auto key : kAnimationScaleKeys) {
        auto it = remembered.find(std::string(key));
        // The remembered value was read from the phone: quoted, it stays one word.
        if (it != remembered.end())
            commands.push_back({"settings", "put", "global", std::string(key), shellQuoted(it->second)});
        else
            commands.push_back({"settings", "delete", "global", std::string(key)});
    }
    return commands;
}

ShellCommand demoBroadcast(std::string_view command, const std::vector<std::pair<std::string, std::string>>& extras) {
    ShellCommand words{"am", "broadcast", "-a", "com.android.systemui.demo", "-e", "command", std::string(command)};
    for (const auto& [key, value] : extras) {
        words.push_back("-e");
        words.push_back(key);
        words.push_back(value);
    }
    return words;
}

ShellCommandList demoModeCommands(StatusBarClock clock) {
    return {
        {"settings", "put", "global", "sysui_demo_allowed", "1"},
        demoBroadcast("enter"),
        demoBroadcast("clock", {{"hhmm", clock == StatusBarClock::noon ? "1200" : "0941"}}),
        demoBroadcast("battery", {{"level", "100"}, {"plugged", "false"}}),
        demoBroadcast("network", {{"wifi", "show"}, {"level", "4"}, {"fully", "true"}}),
        demoBroadcast("network", {{"mobile", "show"}, {"datatype", "none"}, {"level", "4"}, {"fully", "true"}}),
    };
}

ShellCommandList demoModeExitCommands() { return {demoBroadcast("exit")}; }

}  // namespace mirovan
