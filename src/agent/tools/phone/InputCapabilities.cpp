/*
 * Decides what the phone on the stage can be made to do, and words the refusal when a tool needs
 * more than that. inputCapabilities turns the viewer's facts into a kind, two flags and a key
 * list; phoneGuard later picks its message from that kind, and tapRefusal is phoneGuard with
 * canTap as the condition.
 */
#include "agent/tools/phone/InputCapabilities.h"

namespace mirovan {

std::string_view phoneKeyName(PhoneKey key) {
    switch (key) {
    case PhoneKey::back: return "back";
    case PhoneKey::home: return "home";
    case PhoneKey::recents: return "recents";
    case PhoneKey::spotlight: return "spotlight";
    case PhoneKey::enter: return "enter";
    case PhoneKey::delete_: return "delete";
    }
    return "";
}

std::optional<PhoneKey> phoneKeyNamed(std::string_view name) {
    // A key left out of allPhoneKeys is never found here, even when phoneKeyName has a word for
    // it.
    for (PhoneKey key : allPhoneKeys)
        if (phoneKeyName(key) == name)
            return key;
    return std::nullopt;
}

InputCapabilities inputCapabilities(const PhoneInputState& state) {
    using K = PhoneKey;
    if (!state.isStreaming)
        return {};
    if (state.hasSimulatorSession)
        return {PhoneInputKind::simulator, true, true, {K::home, K::recents, K::enter, K::delete_}, false};
    // Mirroring without trust keeps its own kind instead of falling to disconnected; that kind is
    // what lets phoneGuard ask for Accessibility access.
    if (state.isMirroring) {
        if (state.accessibilityTrusted)
            return {PhoneInputKind::mirroring, true, true, {K::home, K::recents, K::spotlight, K::enter, K::delete_},
                    false};
        return {PhoneInputKind::mirroring, false, false, {}, false};
    }
    if (state.isShowingCabledIPhone)
        return {PhoneInputKind::cable, false, false, {}, false};
    if (state.hasAndroidSession)
        return {PhoneInputKind::android, true, true, {K::back, K::home, K::recents, K::enter, K::delete_}, true};
    // Streaming with none of the known sources gives the defaults, so the agent reads that no
    // phone is connected.
    return {};
}

std::optional<MCPToolResult> phoneGuard(const InputCapabilities& capabilities, bool condition,
                                        std::string_view ownText) {
    if (condition)
        return std::nullopt;
    switch (capabilities.kind) {
    case PhoneInputKind::mirroring:
        // With canTap set, mirroring counts as drivable and the refusal is the tool's ownText
        // below.
        if (!capabilities.canTap)
            return MCPToolResult::error(
                "Mirovan needs Accessibility access to control iPhone Mirroring. Ask the user to allow Mirovan in "
                "System Settings \u203a Privacy & Security \u203a Accessibility.");
        break;
    case PhoneInputKind::cable:
        return MCPToolResult::error(
            "This iPhone is connected by cable, which only shows the screen. Ask the user to drive the phone by "
            "hand, or connect it through iPhone Mirroring or use the iOS Simulator so you can control it.");
    case PhoneInputKind::disconnected:
        return MCPToolResult::error("No phone is connected. Ask the user to connect one.");
    case PhoneInputKind::android:
    case PhoneInputKind::simulator:
        break;
    }
    return MCPToolResult::error(std::string(ownText));
}

std::optional<MCPToolResult> tapRefusal(const InputCapabilities& capabilities) {
    return phoneGuard(capabilities, capabilities.canTap, "This phone cannot be tapped.");
}

}  // namespace mirovan
