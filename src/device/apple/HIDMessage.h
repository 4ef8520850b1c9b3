#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/core/Geometry.h"

namespace mirovan {

// One input message for the Simulator's HID digitizer service.
struct HIDTouchPayload {
    Point pointOne;                  // fractions of the screen, clamped to 0…1
    std::optional<Point> pointTwo;   // absent for one finger
    uint64_t eventType = 0;          // 0 down, 1 move, 2 up
    uint64_t edge = 0;               // SimulatorEdge
    uint64_t target = 0;
    friend bool operator==(const HIDTouchPayload&, const HIDTouchPayload&) = default;
};

struct HIDButtonPayload {
    uint64_t usagePage = 0;
    uint64_t usageCode = 0;
    uint64_t state = 0;  // 1 pressed, 2 released
    friend bool operator==(const HIDButtonPayload&, const HIDButtonPayload&) = default;
};

struct HIDKeyboardPayload {
    uint64_t usageCode = 0;
    uint64_t state = 0;  // 1 pressed, 2 released
    friend bool operator==(const HIDKeyboardPayload&, const HIDKeyboardPayload&) = default;
};

struct HIDMessage {
    static constexpr std::string_view featureIdentifier = "com.apple.coredevice.feature.remote.hid.digitizer";

    std::variant<HIDTouchPayload, HIDButtonPayload, HIDKeyboardPayload> payload;
    bool isBarrier = false;  // true only for the connection probe

    // "IndigoDigitizerEvent", "IndigoButtonEvent" or "IndigoKeyboardButtonEvent".
    std::string_view messageType() const;
    // A key release of usage 0 as a barrier: answered only by a working connection.
    static HIDMessage probe() { return {HIDKeyboardPayload{0, 2}, true}; }

    friend bool operator==(const HIDMessage&, const HIDMessage&) = default;
};

}  // namespace mirovan
