/*
 * Compares the newly wished states with the last ones and sends the differences to the phone as a
 * list of overrides. changedStates builds the list, applyChanges sets its entries one by one, and
 * setPhoneStates hands both to the demo preparation as a callback.
 */
#include "device/viewer/PhoneStatesControl.h"

#include "model/phone/AndroidDevice.h"
#include "model/phone/DemoOverrides.h"

namespace mirovan {

namespace {

// An entry without a value asks for the phone's own setting back. Switching mobile data off gives
// "0", for example, and switching it on again gives an entry with no value.
std::vector<WantedOverride> changedStates(const PhoneStates& old, const PhoneStates& wanted, bool wireless) {
    std::vector<WantedOverride> changes;
    if (wanted.battery != old.battery) {
        std::optional<std::string> value;
        if (wanted.battery != PhoneBattery::real)
            value = std::string(rawText(wanted.battery));
        changes.push_back({&DeviceOverride::battery(), value});
    }
    if (wanted.batterySaver != old.batterySaver)
        changes.push_back({&DeviceOverride::batterySaver(), wanted.batterySaver ? std::optional<std::string>("1")
                                                                                : std::nullopt});
    if (wanted.mobileData != old.mobileData)
        changes.push_back({&DeviceOverride::mobileData(), wanted.mobileData ? std::nullopt
                                                                            : std::optional<std::string>("0")});
    // Wi-Fi on passes over any connection; only off is held back on a wireless one.
    if (wanted.wifi != old.wifi && (wanted.wifi || !wireless))
        changes.push_back({&DeviceOverride::wifi(), wanted.wifi ? std::nullopt : std::optional<std::string>("0")});
    return changes;
}

// Both parameters are taken by value so that they live in the coroutine across each wait.
Task<void> applyChanges(DeviceOverrideController overrides, std::vector<WantedOverride> changes) {
    for (const auto& change : changes) {
        auto applying = overrides.set(*change.override, change.value);
        co_await std::move(applying);
    }
}

}  // namespace

Task<void> PhoneStatesControl::setPhoneStates(PhoneStates states) {
    const auto serial = m_demo.phoneSerial();
    if (states == m_phoneStates.get() || !serial)
        co_return;
    // The old states must be copied before the new ones are published, or the comparison would
    // find no difference.
    const PhoneStates old = m_phoneStates.get();
    m_phoneStates = states;
    AndroidDevice device;
    device.serial = *serial;
    const bool wireless = device.isWireless();
    auto change = [changes = changedStates(old, states, wireless)](DeviceOverrideController overrides) {
        return applyChanges(std::move(overrides), changes);
    };
    auto changing = m_demo.changeOverrides(change);
    co_await std::move(changing);
}

}  // namespace mirovan
