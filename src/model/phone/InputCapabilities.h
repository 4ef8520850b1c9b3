#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mirovan {

// The system keys any phone can be asked to press, in the order messages list them.
enum class PhoneKey { back, home, recents, spotlight, enter, delete_ };

inline constexpr std::array<PhoneKey, 6> allPhoneKeys = {PhoneKey::back,      PhoneKey::home,  PhoneKey::recents,
                                                         PhoneKey::spotlight, PhoneKey::enter, PhoneKey::delete_};
std::string_view phoneKeyName(PhoneKey key);
std::optional<PhoneKey> phoneKeyNamed(std::string_view name);  // exact lower-case word
// The Android key code a key sends; nothing for a key Android has no code for.
std::optional<int32_t> androidKeyCode(PhoneKey key);

// How the phone on the stage is driven.
enum class ControlKind { android, simulator, mirroring, iPhoneViewOnly, none };

// What the phone on the stage accepts right now. Computed afresh on every call.
struct InputCapabilities {
    ControlKind control = ControlKind::none;
    bool canTap = false;
    bool canType = false;
    std::vector<PhoneKey> keys;
    bool readsScreenLayout = false;

    friend bool operator==(const InputCapabilities&, const InputCapabilities&) = default;
};

// The device viewer's facts that decide the capabilities.
struct PhoneInputState {
    bool isStreaming = false;
    bool hasSimulatorSession = false;
    bool isMirroring = false;
    bool accessibilityTrusted = false;
    bool isShowingCabledIPhone = false;
    bool hasAndroidSession = false;
};

// The first row that fits wins: not streaming, Simulator, iPhone Mirroring (drivable only
// with Accessibility trust), cabled iPhone, Android, anything else.
InputCapabilities inputCapabilities(const PhoneInputState& state);

}  // namespace mirovan
