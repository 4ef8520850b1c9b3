#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// The maker of a plugged-in phone; picks the USB-debugging guidance shown to the user.
enum class AndroidBrand { pixel, samsung, xiaomi, oneplus, other };

std::optional<AndroidBrand> androidBrandByVendorID(uint16_t vendorID);

// One phone in adb's device list; the serial is its identity.
struct AndroidDevice {
    enum class State { device, unauthorized, offline, unknown };

    std::string serial;
    State state = State::unknown;
    std::optional<std::string> model;
    std::optional<std::string> product;
    bool isTV = false;

    const std::string& id() const { return serial; }
    // A phone found through wireless-debugging discovery, or reached by host and port.
    bool isWireless() const;

    friend bool operator==(const AndroidDevice&, const AndroidDevice&) = default;
};

// The raw texts are adb's own words; any other text gives no state.
std::optional<AndroidDevice::State> androidDeviceStateFromRaw(std::string_view raw);
std::string_view rawText(AndroidDevice::State state);

// The step of the USB-debugging setup to show, ordered by raw value.
enum class AndroidSetupStep : int { plugIn = 0, enableDebugging = 1, allowComputer = 2 };

std::optional<AndroidSetupStep> androidSetupStepFromRaw(int raw);
// Nothing when a phone is ready.
std::optional<AndroidSetupStep> currentAndroidSetupStep(bool pluggedIn,
                                                        const std::vector<AndroidDevice>& devices);

class DeviceSelectionError : public std::runtime_error {
public:
    enum class Kind { notFound, unauthorized, offline, multipleDevices };

    explicit DeviceSelectionError(Kind kind);
    Kind kind() const { return m_kind; }
    static std::string description(Kind kind);

private:
    Kind m_kind;
};

// Picks the phone to connect to, preferring `preferredSerial` (also when the same phone
// is listed under its wireless discovery name). Throws DeviceSelectionError.
AndroidDevice selectAndroidDevice(const std::vector<AndroidDevice>& devices,
                                  const std::optional<std::string>& preferredSerial);

// The USB serial inside a wireless discovery name; any other serial is its own core.
std::string wirelessCore(std::string_view serial);

}  // namespace mirovan
