/*
 * Checks how simulators are described and which ones are offered. Runtime identifiers are turned
 * into a readable name and a list of numbers, and that list is what the filter compares to find
 * the newest runtime.
 */
#include <gtest/gtest.h>

#include "device/apple/SimulatorDevice.h"

namespace mirovan {
namespace {

TEST(SimulatorDevice, RuntimeIdentifiersGiveNameAndVersion) {
    struct Case {
        const char* identifier;
        const char* runtime;
        std::vector<int> version;
    };
    // The text after the prefix is split at hyphens and empty parts are dropped, so "iOS--17--5-"
    // gives 17.5. The name keeps a word such as "beta", while the version keeps just the numbers:
    // 18, 3. Without the prefix, or with nothing behind it, the identifier comes back unchanged
    // with an empty version.
    const Case cases[] = {
        {"com.apple.CoreSimulator.SimRuntime.iOS-18-2", "iOS 18.2", {18, 2}},
        {"com.apple.CoreSimulator.SimRuntime.xrOS", "xrOS", {}},
        {"com.apple.CoreSimulator.SimRuntime.iOS-18-beta-3", "iOS 18.beta.3", {18, 3}},
        {"com.apple.CoreSimulator.SimRuntime.iOS--17--5-", "iOS 17.5", {17, 5}},
        {"com.apple.CoreSimulator.SimRuntime.", "com.apple.CoreSimulator.SimRuntime.", {}},
        {"iOS-18-2", "iOS-18-2", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimulatorDevice::displayRuntime(c.identifier), c.runtime) << c.identifier;
        EXPECT_EQ(SimulatorDevice::parseRuntimeVersion(c.identifier), c.version) << c.identifier;
    }
}

TEST(SimulatorDevice, MenuTitleSaysWhetherItRuns) {
    SimulatorDevice device{"U", "iPhone 16", "iOS 18.2", {18, 2}, false};
    // While the device is shut down the title is an invitation and the runtime is left out.
    EXPECT_EQ(device.menuTitle(), "Click to start");
    device.isBooted = true;
    EXPECT_EQ(device.menuTitle(), "iOS 18.2 Simulator");
    // An empty runtime must not leave a leading space in the title.
    device.runtime.clear();
    EXPECT_EQ(device.menuTitle(), "Simulator");
}

TEST(SimulatorDevice, OffersBootedAndNewestBootedFirstInNaturalOrder) {
    const auto device = [](std::string name, std::vector<int> version, bool booted) {
        return SimulatorDevice{name, name, "iOS", std::move(version), booted};
    };
    // The newest version is {18, 2}. The bare {18} compares lower, because a vector that is a
    // prefix of another is the smaller one, so "prefix" is dropped along with "old shut". "booted
    // old" stays despite its version 17.0, since it is running.
    const std::vector<SimulatorDevice> picked = SimulatorDevice::filterToNewestRuntime({
        device("old shut", {17, 5}, false),
        device("iPhone 10", {18, 2}, false),
        device("booted old", {17, 0}, true),
        device("iPhone 9", {18, 2}, false),
        device("prefix", {18}, false),
    });
    std::vector<std::string> names;
    for (const auto& d : picked)
        names.push_back(d.name);
    // Running devices lead, then natural order puts 9 before 10 where plain text order would not.
    EXPECT_EQ(names, (std::vector<std::string>{"booted old", "iPhone 9", "iPhone 10"}));
    EXPECT_TRUE(SimulatorDevice::filterToNewestRuntime({}).empty());
}

}  // namespace
}  // namespace mirovan
