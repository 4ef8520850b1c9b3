#pragma once

#include <optional>
#include <string>

#include "device/android/OriginalsStores.h"
#include "device/android/PhoneChannel.h"
#include "model/phone/DeviceOverride.h"

namespace mirovan {

// Applies device overrides to one phone and remembers, per override, the phone's value
// from before the first change, so each can be put back one by one or all at once.
// Changes and restores run in turn through the phone's gate. Nothing reports an error:
// a failed adb call is skipped.
class DeviceOverrideController {
public:
    DeviceOverrideController(PhoneChannel channel, SettingsStore& settings);

    // A value applies it; nothing restores this override. An override whose restore of
    // "no value" runs nothing is applied only when the phone's own value was read and
    // saved, since it could not be undone otherwise.
    Task<void> set(DeviceOverride override, std::optional<std::string> value) const;
    // Each restores its saved overrides in one shell line and forgets them; true when the
    // phone confirmed the line.
    Task<bool> restoreAll() const;
    Task<bool> restoreAppLanguages() const;
    Task<bool> restorePhoneStates() const;
    // The battery and battery saver only: radios come back when their state is set on again.
    Task<bool> restoreBattery() const;

    // Every saved override's restore commands; runs nothing.
    ShellCommandList restoreCommands() const;
    // The same, one list for each override.
    std::vector<ShellCommandList> restoreCommandsByOverride() const;
    SavedValues loadOriginals() const;
    void saveOriginal(const std::optional<std::string>& value, const std::string& id);
    std::optional<std::string> originalValue(const std::string& id) const;
    void forgetOriginal(const std::string& id);

private:
    Task<bool> restoreGroup(bool (*handles)(const std::string& id)) const;

    PhoneChannel m_channel;
    DeviceOverrideStore m_store;
};

}  // namespace mirovan
