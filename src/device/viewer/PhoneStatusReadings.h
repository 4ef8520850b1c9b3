#pragma once

#include <optional>
#include <string_view>

#include "model/phone/DeviceAppearance.h"
#include "model/phone/PhoneSettings.h"
#include "model/phone/ShellCommand.h"

namespace mirovan {

// The display dump filtered on the phone to its "mCurrentOrientation=" digit.
const ShellCommand& orientationQuery();

// The power dump's wakefulness: the letters after "mWakefulness="; nothing without the
// marker or for a word it does not know.
std::optional<PhoneWakefulness> parseWakefulness(std::string_view output);
// "cmd uimode night": "Night mode: yes" is dark, "Night mode: no" light, else nothing.
std::optional<DeviceAppearance> parseNightMode(std::string_view output);

}  // namespace mirovan
