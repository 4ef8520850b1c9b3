#include <gtest/gtest.h>

#include "device/apple/PropertyList.h"
#include "device/apple/SimulatorApp.h"
#include "device/apple/SimulatorDevice.h"
#include "device/apple/SimulatorEdge.h"
#include "device/apple/SimulatorError.h"
#include "model/phone/SimulatorCommands.h"

namespace mirovan {
namespace {

TEST(SimulatorDevice, RuntimeIdentifiersGiveNameAndVersion) {
    struct Case {
        const char* identifier;
        const char* runtime;
        std::vector<int> version;
    };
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
    EXPECT_EQ(device.menuTitle(), "Click to start");
    device.isBooted = true;
    EXPECT_EQ(device.menuTitle(), "iOS 18.2 Simulator");
    device.runtime.clear();
    EXPECT_EQ(device.menuTitle(), "Simulator");
}

TEST(SimulatorDevice, OffersBootedAndNewestBootedFirstInNaturalOrder) {
    const auto device = [](std::string name, std::vector<int> version, bool booted) {
        return SimulatorDevice{name, name, "iOS", std::move(version), booted};
    };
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
    EXPECT_EQ(names, (std::vector<std::string>{"booted old", "iPhone 9", "iPhone 10"}));
    EXPECT_TRUE(SimulatorDevice::filterToNewestRuntime({}).empty());
}

constexpr const char* kTextList = R"({
    "com.apple.Preferences" =     {
        ApplicationType = System;
        CFBundleDisplayName = Settings;
        CFBundleExecutable = Preferences;
        Path = "/Applications/Preferences.app";
    };
    "app.demo.Zeta" =     {
        ApplicationType = User;
        CFBundleName = "Zeta \"Beta\"";
        CFBundleExecutable = ZetaApp;
        UIDeviceFamily =         (
            1,
            2
        );
        Bundle = <0a0b 0c>;
    };
    "app.demo.bare" =     {
        ApplicationType = User;
    };
    "app.demo.Alpha" =     {
        ApplicationType = User;
        CFBundleDisplayName = "Alpha 10";
        CFBundleName = Ignored;
        Path = "/Users/me/Alpha.app";
    };
    "app.demo.Alpha9" =     {
        ApplicationType = User;
        CFBundleDisplayName = "Alpha 9";
        CFBundleExecutable = "A9";
    };
})";

TEST(SimulatorApp, ListsAppsOfTheAllowedTypesByName) {
    const auto apps = SimulatorApp::parseList(kTextList, {"User"});
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0], (SimulatorApp{"app.demo.Alpha9", "Alpha 9", "A9", ""}));
    EXPECT_EQ(apps[1], (SimulatorApp{"app.demo.Alpha", "Alpha 10", "Alpha 10", "/Users/me/Alpha.app"}));
    EXPECT_EQ(apps[2], (SimulatorApp{"app.demo.bare", "app.demo.bare", "app.demo.bare", ""}));
    EXPECT_EQ(apps[3], (SimulatorApp{"app.demo.Zeta", "Zeta \"Beta\"", "ZetaApp", ""}));
    EXPECT_EQ(SimulatorApp::parseList(kTextList, {"User", "System"}).size(), 5u);
}

TEST(SimulatorApp, ReadsTheXMLFormTooAndNothingFromJunk) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>app.demo.One</key>
  <dict>
    <key>ApplicationType</key><string>User</string>
    <key>CFBundleDisplayName</key><string>One &amp; Only</string>
    <key>Count</key><integer>3</integer>
    <key>Flag</key><true/>
    <key>Parts</key><array><string>a</string><real>1.5</real></array>
  </dict>
</dict>
</plist>)";
    EXPECT_EQ(SimulatorApp::parseList(xml, {"User"}),
              (std::vector<SimulatorApp>{{"app.demo.One", "One & Only", "One & Only", ""}}));
    for (const char* junk : {"", "{", "( a, b )", "{ a = b; }", "{ a = { ApplicationType = User; } }", "bplist00",
                             "<plist><dict><key>a</key></dict></plist>", "<plist><dict><key>a</key><dict>"})
        EXPECT_TRUE(SimulatorApp::parseList(junk, {"User"}).empty()) << junk;
}

TEST(PropertyList, ReadsEscapesAndRefusesDeepNesting) {
    const auto value = readPropertyList(R"({ k = "tab\there \U00e9 \101"; list = (a, b,); })");
    ASSERT_TRUE(value);
    EXPECT_EQ(*(*value)["k"]->asString(), "tab\there \xC3\xA9 A");
    EXPECT_EQ((*value)["list"]->asArray()->size(), 2u);
    EXPECT_FALSE(readPropertyList(std::string(100, '(') + std::string(100, ')')));
    EXPECT_FALSE(readPropertyList(R"({ k = "\UD800"; })"));
}

TEST(SimulatorApp, FrontmostIsTheListedAppWithTheHighestProcessID) {
    const std::vector<SimulatorApp> apps{{"app.one", "One", "One", ""}, {"app.two", "Two", "Two", ""}};
    const char* listing =
        "PID\tStatus\tLabel\n"
        "412\t0\tUIKitApplication:app.one[1a2b][rb-legacy]\n"
        "-\t0\tUIKitApplication:app.two[9f]\n"
        "77\t0\tUIKitApplication:app.two\n"
        "999\t0\tUIKitApplication:com.apple.springboard[1]\n"
        "500\t0\tcom.apple.other\n"
        "600\t0\textra\tUIKitApplication:app.two\n";
    EXPECT_EQ(SimulatorApp::frontmostBundleID(listing, apps), "app.one");
    EXPECT_EQ(SimulatorApp::frontmostBundleID("77\t0\tUIKitApplication:app.two\n", apps), "app.two");
    EXPECT_EQ(SimulatorApp::frontmostBundleID("-\t0\tUIKitApplication:app.two\n", apps), std::nullopt);
    EXPECT_EQ(SimulatorApp::frontmostBundleID("5\t0\tUIKitApplication:app.one\n5\t0\tUIKitApplication:app.two", apps),
              "app.one");
}

TEST(SimulatorModels, EdgesPlacesAndErrorsKeepTheirValues) {
    EXPECT_EQ(simulatorEdge(3), SimulatorEdge::bottom);
    EXPECT_EQ(simulatorEdge(5), std::nullopt);
    EXPECT_EQ(simulatorCity("kyiv"), SimulatorCity::kyiv);
    EXPECT_EQ(simulatorCity("Kyiv"), std::nullopt);
    EXPECT_EQ(simulatorCity("sanFrancisco"), SimulatorCity::sanFrancisco);
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::xcodeMissing).what(),
                 "Install Xcode to use the iOS Simulator with Mirovan.");
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::notBooted).what(),
                 "Boot an iOS Simulator in Xcode, then pick it again.");
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::screenUnavailable).what(),
                 "The Simulator screen isn't available yet. Wait for it to finish booting and try again.");
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::inputUnavailable).what(),
                 "Mirovan couldn't reach the Simulator's touch input. Try again once it has finished booting.");
}

}  // namespace
}  // namespace mirovan
