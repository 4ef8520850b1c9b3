/*
 * Defines the choices for a phone's settings and quick states, and gives each enum a table that
 * pairs its values with their texts. Each table stands apart from its enum, so a new value needs a
 * row in both. The array lengths are written out: a row beyond the length does not compile, but a
 * length without its row compiles and leaves a zero-initialised entry.
 */
#pragma once

#include <array>
#include <string_view>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// The choices made for the phone on the stage. `system` leaves the phone's own setting:
// the device viewer then restores the override instead of setting one.
enum class PhoneTextSize { system, small, large, larger, largest };
enum class PhoneRotation { system, portrait, landscape };
enum class PhoneNavigation { system, gestures, buttons };
enum class PhoneAccent { system, blue, green, orange, red, purple, pink };
// The battery the status bar shows; `real` is the phone's own.
enum class PhoneBattery { real, full, low, critical, charging };
// The power service's wakefulness, as printed after "mWakefulness=".
enum class PhoneWakefulness { awake, asleep, dozing, dreaming };

// The quick states wanted on the phone.
struct PhoneStates {
    // The defaults describe a phone left alone: its own battery display, no battery saver and both
    // connections on. Equality compares all four members.
    PhoneBattery battery = PhoneBattery::real;
    bool batterySaver = false;
    bool mobileData = true;
    bool wifi = true;
    friend bool operator==(const PhoneStates&, const PhoneStates&) = default;
};

// The texts are separate from the enumerator names, so renaming an enumerator need not change its
// text, whereas a changed text no longer equals one written earlier.
template <>
struct EnumTexts<PhoneTextSize> {
    static constexpr std::string_view name = "PhoneTextSize";
    static constexpr std::array<EnumText<PhoneTextSize>, 5> table{{
        {PhoneTextSize::system, "system"},
        {PhoneTextSize::small, "small"},
        {PhoneTextSize::large, "large"},
        {PhoneTextSize::larger, "larger"},
        {PhoneTextSize::largest, "largest"},
    }};
};

template <>
struct EnumTexts<PhoneRotation> {
    static constexpr std::string_view name = "PhoneRotation";
    static constexpr std::array<EnumText<PhoneRotation>, 3> table{{
        {PhoneRotation::system, "system"},
        {PhoneRotation::portrait, "portrait"},
        {PhoneRotation::landscape, "landscape"},
    }};
};

template <>
struct EnumTexts<PhoneNavigation> {
    static constexpr std::string_view name = "PhoneNavigation";
    static constexpr std::array<EnumText<PhoneNavigation>, 3> table{{
        {PhoneNavigation::system, "system"},
        {PhoneNavigation::gestures, "gestures"},
        {PhoneNavigation::buttons, "buttons"},
    }};
};

// Only the names of the colours are kept here; the table holds no colour values.
template <>
struct EnumTexts<PhoneAccent> {
    static constexpr std::string_view name = "PhoneAccent";
    static constexpr std::array<EnumText<PhoneAccent>, 7> table{{
        {PhoneAccent::system, "system"},
        {PhoneAccent::blue, "blue"},
        {PhoneAccent::green, "green"},
        {PhoneAccent::orange, "orange"},
        {PhoneAccent::red, "red"},
        {PhoneAccent::purple, "purple"},
        {PhoneAccent::pink, "pink"},
    }};
};

// The value that keeps the phone's own state is "real" here, not "system" as in the tables above.
template <>
struct EnumTexts<PhoneBattery> {
    static constexpr std::string_view name = "PhoneBattery";
    static constexpr std::array<EnumText<PhoneBattery>, 5> table{{
        {PhoneBattery::real, "real"},
        {PhoneBattery::full, "full"},
        {PhoneBattery::low, "low"},
        {PhoneBattery::critical, "critical"},
        {PhoneBattery::charging, "charging"},
    }};
};

// These texts are capitalised, unlike the others, because they have to equal what the phone
// prints: "mWakefulness=Dozing" carries the text of the third row.
template <>
struct EnumTexts<PhoneWakefulness> {
    static constexpr std::string_view name = "PhoneWakefulness";
    static constexpr std::array<EnumText<PhoneWakefulness>, 4> table{{
        {PhoneWakefulness::awake, "Awake"},
        {PhoneWakefulness::asleep, "Asleep"},
        {PhoneWakefulness::dozing, "Dozing"},
        {PhoneWakefulness::dreaming, "Dreaming"},
    }};
};

}  // namespace mirovan
