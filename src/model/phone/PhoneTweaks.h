#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "model/look/LookEnums.h"
#include "model/phone/PhoneSettings.h"
#include "model/phone/ShellCommand.h"
#include "platform/core/EnumCoding.h"

namespace mirovan {

// The display tweaks wanted on the phone for a demo; part of the stage look.
struct PhoneTweaks {
    PhoneTextSize textSize = PhoneTextSize::system;
    PhoneRotation rotation = PhoneRotation::system;
    PhoneNavigation navigation = PhoneNavigation::system;
    PhoneAccent accent = PhoneAccent::system;
    bool showsLayoutBounds = false;
    bool increasesContrast = false;

    // A script for the phone's shell that ignores hang-up, waits on its standard input
    // and, when the input ends without a "disarm" line, runs `commands` in order. The
    // words must already be shell-ready (values quoted by their builders).
    static std::string restoreGuardScript(const ShellCommandList& commands);

    friend bool operator==(const PhoneTweaks&, const PhoneTweaks&) = default;
};

// Each member is read on its own; a missing or unreadable one takes its default. Only a
// value that is no object fails.
template <>
struct JsonCoder<PhoneTweaks> {
    static PhoneTweaks decode(JsonNode json);
    static Json encode(const PhoneTweaks& tweaks);
};

// The time the clean demo status bar shows: 12:00 or 09:41.
enum class StatusBarClock { noon, nineFortyOne };

template <>
struct EnumTexts<StatusBarClock> {
    static constexpr std::string_view name = "StatusBarClock";
    static constexpr std::array<EnumText<StatusBarClock>, 2> table{{
        {StatusBarClock::noon, "noon"},
        {StatusBarClock::nineFortyOne, "nineFortyOne"},
    }};
};

// The phone's three global animation scales, in the order they are read and written.
inline constexpr std::array<std::string_view, 3> kAnimationScaleKeys{
    "window_animation_scale", "transition_animation_scale", "animator_duration_scale"};

// Commands that print the three current animation scales.
ShellCommandList animationReadCommands();
// Commands that set all three scales to the speed's factor (0, 1, 2, 5 or 10).
ShellCommandList animationSettingsCommands(AnimationSpeed speed);
// Commands that put remembered scales back (keyed by setting name) and delete the rest.
ShellCommandList animationRestoreCommands(const std::map<std::string, std::string>& remembered);

// One system-UI demo-mode broadcast with (key, value) extras.
ShellCommand demoBroadcast(std::string_view command,
                           const std::vector<std::pair<std::string, std::string>>& extras = {});
// Enters demo mode: clock, full battery, full signal.
ShellCommandList demoModeCommands(StatusBarClock clock);
ShellCommandList demoModeExitCommands();

}  // namespace mirovan
