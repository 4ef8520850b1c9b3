/*
 * Names the phone keys, maps them to Android key codes, and derives from the viewer's state what
 * the phone accepts. The functions keep no state, so equal input gives equal answers.
 */
#include "model/phone/InputCapabilities.h"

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

// Searches with the names of the function above, so a new key is found once it has a name there
// and a place in the key list.
std::optional<PhoneKey> phoneKeyNamed(std::string_view name) {
    for (PhoneKey key : allPhoneKeys)
        if (phoneKeyName(key) == name)
            return key;
    return std::nullopt;
}

std::optional<int32_t> androidKeyCode(PhoneKey key) {
    switch (key) {
    case PhoneKey::back: return 4;
    case PhoneKey::home: return 3;
    case PhoneKey::recents: return 187;
    case PhoneKey::enter: return 66;
    case PhoneKey::delete_: return 67;
    case PhoneKey::spotlight: break;
    }
    return std::nullopt;
}

InputCapabilities inputCapabilities(const PhoneInputState& state) {
    using K = PhoneKey;
    if (!state.isStreaming)
        return {};
    // Several flags may be set at once, so the order of these tests is the priority: a Simulator
    // session hides an Android one.
    if (state.hasSimulatorSession)
        return {ControlKind::simulator, true, true, {K::home, K::recents, K::enter, K::delete_}, false};
    if (state.isMirroring) {
        if (state.accessibilityTrusted)
            return {ControlKind::mirroring, true, true, {K::home, K::recents, K::spotlight, K::enter, K::delete_},
                    false};
        // Without the trust the kind still tells that mirroring runs, but no input is accepted.
        return {ControlKind::mirroring, false, false, {}, false};
    }
    if (state.isShowingCabledIPhone)
        return {ControlKind::iPhoneViewOnly, false, false, {}, false};
    if (state.hasAndroidSession)
        return {ControlKind::android, true, true, {K::back, K::home, K::recents, K::enter, K::delete_}, true};
    return {};
}

}  // namespace mirovan
