#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/JSONValue.h"

namespace mirovan {

// One simulator object of the developer tools' device set. Its properties are read by
// key ("UDID", "name", "deviceTypeIdentifier", "runtime", "runtimeIdentifier",
// "stateString"); the screen capture and the digitizer take the object itself.
class SimulatorDeviceObject {
public:
    virtual ~SimulatorDeviceObject() = default;
    // Nothing when the object has no such property.
    virtual std::optional<JSONValue> property(std::string_view key) const = 0;
};

class SimulatorDeviceSet {
public:
    virtual ~SimulatorDeviceSet() = default;
    // The set's "devices"; nothing when it has no readable list.
    virtual std::optional<std::vector<std::shared_ptr<SimulatorDeviceObject>>> devices() const = 0;
};

// The Simulator frameworks of the developer tools, loaded at run time.
class SimulatorFrameworks {
public:
    virtual ~SimulatorFrameworks() = default;
    // False where the desktop has no Simulator at all.
    virtual bool isAvailable() const = 0;
    // Loads CoreSimulator and SimulatorKit for `developerDirectory` and gives the default
    // device set; nothing when a library, class or answer is missing.
    virtual std::shared_ptr<SimulatorDeviceSet> loadDeviceSet(const std::filesystem::path& developerDirectory) = 0;
};

// This system has no Simulator frameworks: no device set ever loads.
class UnavailableSimulatorFrameworks final : public SimulatorFrameworks {
public:
    bool isAvailable() const override { return false; }
    std::shared_ptr<SimulatorDeviceSet> loadDeviceSet(const std::filesystem::path&) override { return nullptr; }
};

}  // namespace mirovan
