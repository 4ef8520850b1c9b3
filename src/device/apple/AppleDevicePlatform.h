#pragma once

#include <filesystem>
#include <memory>

#include "device/apple/CoreSimulatorBridge.h"
#include "device/apple/IOSScreenCapture.h"
#include "device/apple/MirroringPlatform.h"
#include "device/apple/Simctl.h"
#include "device/apple/SimulatorFrameworks.h"
#include "device/apple/SimulatorHIDService.h"
#include "device/apple/SimulatorScreenCapture.h"

namespace mirovan {

// Every facility the Apple device kinds need of the desktop. This system has none of
// them: `unavailable()` gives the stand-ins, which report each kind unavailable.
struct AppleDevicePlatform {
    std::shared_ptr<SimulatorFrameworks> frameworks;
    std::shared_ptr<SimulatorScreenFramework> screens;
    std::shared_ptr<SimulatorHIDService> hid;
    std::shared_ptr<MirroringPlatform> mirroring;
    std::shared_ptr<CabledCapturePlatform> cabled;
    // Null: xcrun itself.
    std::shared_ptr<SimctlRunner> simctl;
    // Push payloads and paste files; the system's temporary folder when empty.
    std::filesystem::path temporaryFolder;
    // Where the developer tools are looked for.
    CoreSimulatorBridge::Places simulatorTools;
    // The simulators' own folders ("<UDID>/data" each); under the home folder when empty.
    std::filesystem::path simulatorDevicesFolder;

    static AppleDevicePlatform unavailable();
};

}  // namespace mirovan
