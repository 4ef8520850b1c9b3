#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/phone/PhoneSettings.h"
#include "model/phone/ShellCommand.h"

namespace mirovan {

// One phone setting that a demo may change: the id its earlier value is remembered
// under, how to read it, and how to set and put back a value. Every value and package
// goes into the commands quoted, so whatever it holds stays one word on the phone.
struct DeviceOverride {
    std::string id;
    ShellCommand read;
    std::function<std::optional<std::string>(std::string_view output)> parse;
    std::function<ShellCommandList(const std::string& value)> apply;
    // Nothing means the setting had no value before the change.
    std::function<ShellCommandList(const std::optional<std::string>& value)> restore;

    // An entry of Android's settings table; `ns` is "system", "secure" or "global".
    static DeviceOverride setting(std::string_view ns, std::string_view key);
    static DeviceOverride appLocale(std::string_view package);
    // Nothing for an unknown id, or an app-language id whose package is no package name
    // (ids come back from the settings file).
    static std::optional<DeviceOverride> forID(std::string_view id);

    static const DeviceOverride& fontScale();
    static const DeviceOverride& autoRotate();
    static const DeviceOverride& userRotation();
    static const DeviceOverride& accentOverlay();
    static const DeviceOverride& navigation();
    static const DeviceOverride& layoutBounds();
    static const DeviceOverride& doNotDisturb();
    static const DeviceOverride& headsUp();
    static const DeviceOverride& notificationVolume();
    static const DeviceOverride& battery();
    static const DeviceOverride& batterySaver();
    static const DeviceOverride& mobileData();
    static const DeviceOverride& wifi();
};

inline constexpr std::string_view kAppLocalePrefix = "appLocale:";

std::optional<std::string> parseNotificationVolume(std::string_view output);
ShellCommand notificationVolumeCommand(std::string_view value);

// The accent override's value: the theme overlay JSON for a colour; nothing for `system`.
std::optional<std::string> accentOverlayJSON(PhoneAccent accent);

}  // namespace mirovan
