/*
 * Turns runtime identifiers into display text and comparable version numbers, and uses those
 * numbers to choose and order the simulators on offer. Both conversions split the identifier the
 * same way, with the platform name as the first piece and the version parts after it.
 */
#include "device/apple/SimulatorDevice.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "model/look/NaturalOrder.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

constexpr std::string_view kRuntimePrefix = "com.apple.CoreSimulator.SimRuntime.";

// The identifier must start with the prefix; both callers check that first. "iOS-18-2" after the
// prefix gives the pieces iOS, 18 and 2.
std::vector<std::string_view> runtimePieces(std::string_view identifier) {
    return nonEmptyPieces(identifier.substr(kRuntimePrefix.size()), '-');
}

}  // namespace

std::string SimulatorDevice::menuTitle() const {
    if (!isBooted)
        return "Click to start";
    if (runtime.empty())
        return "Simulator";
    return runtime + " Simulator";
}

std::string SimulatorDevice::displayRuntime(std::string_view identifier) {
    // An identifier of another shape is shown as it is, not hidden.
    if (!identifier.starts_with(kRuntimePrefix))
        return std::string(identifier);
    const auto pieces = runtimePieces(identifier);
    if (pieces.empty())
        return std::string(identifier);
    std::string version;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (i > 1)
            version += '.';
        version += pieces[i];
    }
    // With a platform name but no version, the name stands alone without a trailing space.
    if (version.empty())
        return std::string(pieces.front());
    return std::string(pieces.front()) + " " + version;
}

std::vector<int> SimulatorDevice::parseRuntimeVersion(std::string_view identifier) {
    if (!identifier.starts_with(kRuntimePrefix))
        return {};
    const auto pieces = runtimePieces(identifier);
    std::vector<int> numbers;
    // Starts after the platform name. Pieces that are no whole number, or do not fit an int, are
    // skipped.
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (const auto number = parseWholeInteger(pieces[i], 10);
            number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max())
            numbers.push_back(static_cast<int>(*number));
    return pieces.size() < 2 ? std::vector<int>{} : numbers;
}

std::vector<SimulatorDevice> SimulatorDevice::filterToNewestRuntime(std::vector<SimulatorDevice> devices) {
    std::vector<int> newest;
    // Vectors compare part by part, so {18, 2} beats {18} and {17, 5}, and an unknown, empty
    // version loses to all others. Booted simulators count here too. If no version is known,
    // `newest` stays empty and every device is kept.
    for (const SimulatorDevice& device : devices)
        newest = std::max(newest, device.runtimeVersion);
    std::erase_if(devices, [&](const SimulatorDevice& device) {
        return !device.isBooted && device.runtimeVersion != newest;
    });
    std::stable_sort(devices.begin(), devices.end(), [](const SimulatorDevice& a, const SimulatorDevice& b) {
        if (a.isBooted != b.isBooted)
            return a.isBooted;
        return naturalLess(a.name, b.name);
    });
    return devices;
}

}  // namespace mirovan
