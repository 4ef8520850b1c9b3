/*
 * Turns a phone's input capabilities into either an empty optional, meaning the tool may go on, or
 * a finished error result the tool can return as it is. The caller decides the condition; the
 * control kind only picks the wording once that condition has failed.
 */
#include "agent/tools/phone/PhoneGuard.h"

#include <string>

namespace mirovan {

std::optional<MCPToolResult> phoneGuard(const InputCapabilities& capabilities, bool condition,
                                        std::string_view ownText) {
    if (condition)
        return std::nullopt;
    switch (capabilities.control) {
    case ControlKind::mirroring:
        // Only mirroring without taps is blamed on the missing permission. When taps work and the
        // caller's condition still failed, the case leaves the switch and the tool's own sentence
        // is used, as for Android and simulators.
        if (!capabilities.canTap)
            return MCPToolResult::error(
                "Mirovan needs Accessibility access to control iPhone Mirroring. Ask the user to allow Mirovan in "
                "System Settings \u203a Privacy & Security \u203a Accessibility.");
        break;
    case ControlKind::iPhoneViewOnly:
        return MCPToolResult::error(
            "This iPhone is connected by cable, which only shows the screen. Ask the user to drive the phone by "
            "hand, or connect it through iPhone Mirroring or use the iOS Simulator so you can control it.");
    case ControlKind::none:
        return MCPToolResult::error("No phone is connected. Ask the user to connect one.");
    case ControlKind::android:
    case ControlKind::simulator:
        break;
    }
    return MCPToolResult::error(std::string(ownText));
}

std::optional<MCPToolResult> tapRefusal(const InputCapabilities& capabilities) {
    return phoneGuard(capabilities, capabilities.canTap, "This phone cannot be tapped.");
}

}  // namespace mirovan
