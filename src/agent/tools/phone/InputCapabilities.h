#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/protocol/MCPToolResult.h"

namespace mirovan {

// The keys a tool may press, in the order messages list them.
enum class PhoneKey { back, home, recents, spotlight, enter, delete_ };

inline constexpr std::array<PhoneKey, 6> allPhoneKeys = {PhoneKey::back,      PhoneKey::home,  PhoneKey::recents,
                                                         PhoneKey::spotlight, PhoneKey::enter, PhoneKey::delete_};
std::string_view phoneKeyName(PhoneKey key);
std::optional<PhoneKey> phoneKeyNamed(std::string_view name);  // exact lower-case word

enum class PhoneInputKind { android, simulator, mirroring, cable, disconnected };

// What the phone on the stage accepts right now. Computed afresh on every call.
struct InputCapabilities {
    PhoneInputKind kind = PhoneInputKind::disconnected;
    bool canTap = false;
    bool canType = false;
    std::vector<PhoneKey> keys;
    bool readsLayout = false;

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

// Nothing when `condition` holds; else the refusal the agent reads. A phone that cannot be
// driven at all says why; a drivable phone that lacks what the tool needs gets `ownText`.
std::optional<MCPToolResult> phoneGuard(const InputCapabilities& capabilities, bool condition,
                                        std::string_view ownText);
// The guard of the touch tools.
std::optional<MCPToolResult> tapRefusal(const InputCapabilities& capabilities);

}  // namespace mirovan
