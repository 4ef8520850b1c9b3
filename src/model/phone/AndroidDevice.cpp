#include "model/phone/AndroidDevice.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mirovan {

namespace {

constexpr std::string_view discoveryMarker = "._adb-tls-connect.";

}  // namespace

std::optional<AndroidBrand> androidBrandByVendorID(uint16_t vendorID) {
    static constexpr std::array<std::pair<uint16_t, AndroidBrand>, 15> table{{
        {0x18D1, AndroidBrand::pixel},   {0x22B8, AndroidBrand::pixel},
        {0x0FCE, AndroidBrand::pixel},   {0x04E8, AndroidBrand::samsung},
        {0x2717, AndroidBrand::xiaomi},  {0x2A70, AndroidBrand::oneplus},
        {0x22D9, AndroidBrand::oneplus}, {0x12D1, AndroidBrand::other},
        {0x2D95, AndroidBrand::other},   {0x1004, AndroidBrand::other},
        {0x0B05, AndroidBrand::other},   {0x0BB4, AndroidBrand::other},
        {0x17EF, AndroidBrand::other},   {0x19D2, AndroidBrand::other},
        {0x1949, AndroidBrand::other},
    }};
    for (const auto& [id, brand] : table)
        if (id == vendorID)
            return brand;
    return std::nullopt;
}

bool AndroidDevice::isWireless() const {
    return serial.find(discoveryMarker) != std::string::npos ||
           serial.find(':') != std::string::npos;
}

std::optional<AndroidDevice::State> androidDeviceStateFromRaw(std::string_view raw) {
    using State = AndroidDevice::State;
    for (State s : {State::device, State::unauthorized, State::offline, State::unknown})
        if (rawText(s) == raw)
            return s;
    return std::nullopt;
}

std::string_view rawText(AndroidDevice::State state) {
    switch (state) {
    case AndroidDevice::State::device: return "device";
    case AndroidDevice::State::unauthorized: return "unauthorized";
    case AndroidDevice::State::offline: return "offline";
    case AndroidDevice::State::unknown: return "unknown";
    }
    return "unknown";
}

std::optional<AndroidSetupStep> androidSetupStepFromRaw(int raw) {
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<AndroidSetupStep>(raw);
}

std::optional<AndroidSetupStep> currentAndroidSetupStep(bool pluggedIn,
                                                        const std::vector<AndroidDevice>& devices) {
    using State = AndroidDevice::State;
    const auto any = [&](auto predicate) { return std::any_of(devices.begin(), devices.end(), predicate); };
    if (any([](const AndroidDevice& d) { return d.state == State::device; }))
        return std::nullopt;
    if (any([](const AndroidDevice& d) { return d.state == State::unauthorized || d.state == State::offline; }))
        return AndroidSetupStep::allowComputer;
    return pluggedIn ? AndroidSetupStep::enableDebugging : AndroidSetupStep::plugIn;
}

DeviceSelectionError::DeviceSelectionError(Kind kind)
    : std::runtime_error(description(kind)), m_kind(kind) {}

std::string DeviceSelectionError::description(Kind kind) {
    switch (kind) {
    case Kind::notFound: return "Connect an Android device over USB and enable USB debugging.";
    case Kind::unauthorized: return "Unlock the Android device and approve the USB debugging request.";
    case Kind::offline: return "The Android device is offline. Reconnect the USB cable and try again.";
    case Kind::multipleDevices: return "Several devices are connected. Choose one from the device menu.";
    }
    return {};
}

std::string wirelessCore(std::string_view serial) {
    const size_t marker = serial.find(discoveryMarker);
    if (!serial.starts_with("adb-") || marker == std::string_view::npos)
        return std::string(serial);
    std::string_view inner = serial.substr(4, marker - 4);
    const size_t dash = inner.rfind('-');
    if (dash != std::string_view::npos)
        inner = inner.substr(0, dash);
    return std::string(inner);
}

AndroidDevice selectAndroidDevice(const std::vector<AndroidDevice>& devices,
                                  const std::optional<std::string>& preferredSerial) {
    using State = AndroidDevice::State;
    std::vector<const AndroidDevice*> ready;
    for (const auto& d : devices)
        if (d.state == State::device && !d.isTV)
            ready.push_back(&d);

    if (preferredSerial) {
        for (const auto* d : ready)
            if (d->serial == *preferredSerial)
                return *d;
        const std::string preferredCore = wirelessCore(*preferredSerial);
        for (const auto* d : ready)
            if (wirelessCore(d->serial) == preferredCore)
                return *d;
    }
    if (ready.size() == 1)
        return *ready.front();
    if (ready.size() > 1)
        throw DeviceSelectionError(DeviceSelectionError::Kind::multipleDevices);

    const auto any = [&](State s) {
        return std::any_of(devices.begin(), devices.end(), [s](const AndroidDevice& d) { return d.state == s; });
    };
    if (any(State::unauthorized))
        throw DeviceSelectionError(DeviceSelectionError::Kind::unauthorized);
    if (any(State::offline))
        throw DeviceSelectionError(DeviceSelectionError::Kind::offline);
    throw DeviceSelectionError(DeviceSelectionError::Kind::notFound);
}

}  // namespace mirovan
