#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/viewer/DeviceViewerCore.h"
#include "model/phone/AndroidDevice.h"

namespace mirovan {

// Lists what could go on the stage, in order: adb's devices (kept as they were when adb
// cannot be asked), the brand of a phone on USB, a cabled iPhone, the simulators.
class DeviceDiscovery {
public:
    struct View {
        DeviceViewerCore& core;
        // The adb server every adb command goes to; blocks, throws ADBClientError.
        std::function<ADBClient()> resolveADB;
        // Where attached USB devices are listed.
        std::filesystem::path usbDevices;
        Published<std::vector<AndroidDevice>>& devices;
        Published<std::optional<AndroidBrand>>& pluggedBrand;
        Published<std::optional<std::string>>& iPhoneName;
        // The Apple kinds' own lists.
        std::function<Task<std::optional<std::string>>()> findCabledIPhoneName;
        std::function<Task<void>()> refreshSimulators;
    };

    explicit DeviceDiscovery(View view) : m_view(std::move(view)) {}

    Task<void> refresh();

private:
    View m_view;
};

}  // namespace mirovan
