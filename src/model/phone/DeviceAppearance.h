#pragma once

#include <array>
#include <string_view>

#include "model/phone/ShellCommand.h"
#include "platform/core/EnumCoding.h"

namespace mirovan {

// The phone's light or dark system appearance.
enum class DeviceAppearance { light, dark };

template <>
struct EnumTexts<DeviceAppearance> {
    static constexpr std::string_view name = "DeviceAppearance";
    static constexpr std::array<EnumText<DeviceAppearance>, 2> table{{
        {DeviceAppearance::light, "light"},
        {DeviceAppearance::dark, "dark"},
    }};
};

// The Android shell command that switches the phone's night mode to match.
inline ShellCommand nightModeArguments(DeviceAppearance appearance) {
    return {"cmd", "uimode", "night", appearance == DeviceAppearance::dark ? "yes" : "no"};
}

}  // namespace mirovan
