#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/apple/SimulatorDevice.h"
#include "device/apple/SimulatorFrameworks.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

// The one door into the Simulator frameworks: checks the installed CoreSimulator, finds
// the developer folder, loads the device set once and lists its iPhones. Main thread
// only; the developer-folder tool runs on `workers`.
class CoreSimulatorBridge {
public:
    struct Places {
        std::filesystem::path xcodeSelect = "/usr/bin/xcode-select";
        std::filesystem::path coreSimulatorInfo =
            "/Library/Developer/PrivateFrameworks/CoreSimulator.framework/Resources/Info.plist";
        std::filesystem::path fallbackDeveloperDirectory = "/Applications/Xcode.app/Contents/Developer";
    };
    static constexpr const char* oldestSupportedVersion = "1155.4";

    CoreSimulatorBridge(Executor& workers, SimulatorFrameworks& frameworks, Places places);
    CoreSimulatorBridge(Executor& workers, SimulatorFrameworks& frameworks)
        : CoreSimulatorBridge(workers, frameworks, Places{}) {}

    // The iPhone simulators to offer, booted first; empty without usable frameworks.
    Task<std::vector<SimulatorDevice>> devices();
    // The booted simulator `udid` (exact text); throws SimulatorError xcodeMissing
    // without a device list, notBooted when it is missing or not running.
    Task<std::shared_ptr<SimulatorDeviceObject>> device(std::string udid);

    Task<std::filesystem::path> developerDirectory();
    bool isCoreSimulatorSupported() const;
    // Whether `version` ("1155.10") is at least the oldest supported one, by number.
    static bool isSupportedVersion(std::string_view version);
    // The picker's record of a device object; nothing unless it is a well-formed iPhone.
    static std::optional<SimulatorDevice> makeDevice(const SimulatorDeviceObject& object);

private:
    Task<std::optional<std::vector<std::shared_ptr<SimulatorDeviceObject>>>> deviceObjects();
    Task<std::shared_ptr<SimulatorDeviceSet>> loadDeviceSet();

    Executor& m_workers;
    SimulatorFrameworks& m_frameworks;
    Places m_places;
    // Kept once loaded, for the life of the bridge; tried again while loading fails.
    std::shared_ptr<SimulatorDeviceSet> m_deviceSet;
};

}  // namespace mirovan
