#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// One simulator of the developer tools' device set, as the picker offers it.
struct SimulatorDevice {
    std::string id;       // UDID, upper-case UUID text
    std::string name;
    std::string runtime;  // "iOS 18.2"
    std::vector<int> runtimeVersion;  // {18, 2}; empty when unknown
    bool isBooted = false;

    // The detail text of the simulator's picker row.
    std::string menuTitle() const;

    // "com.apple.CoreSimulator.SimRuntime.iOS-18-2" gives "iOS 18.2" and {18, 2}.
    static std::string displayRuntime(std::string_view identifier);
    static std::vector<int> parseRuntimeVersion(std::string_view identifier);
    // The booted simulators and those on the newest runtime, booted first, then by name
    // in the file manager's order.
    static std::vector<SimulatorDevice> filterToNewestRuntime(std::vector<SimulatorDevice> devices);

    friend bool operator==(const SimulatorDevice&, const SimulatorDevice&) = default;
};

}  // namespace mirovan
