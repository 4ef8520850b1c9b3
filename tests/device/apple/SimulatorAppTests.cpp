/*
 * Checks how installed apps are read from a property list, in text or XML form, and how the app in
 * front is found in a process listing. Parsing filters by application type, fills missing names
 * from other fields and sorts the result. The frontmost search then accepts only process labels
 * that belong to an app in such a list.
 */
#include <gtest/gtest.h>

#include "device/apple/SimulatorApp.h"

namespace mirovan {
namespace {

// Each entry exercises something different: a system app, a quoted name with escapes, an array and
// binary data to be read past, an entry with hardly any fields, and two names that differ in a
// number.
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
    // The expected order is natural and ignores case: "Alpha 9" precedes "Alpha 10", and
    // "app.demo.bare" precedes "Zeta", which plain byte order would reverse in both cases.
    const auto apps = SimulatorApp::parseList(kTextList, {"User"});
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0], (SimulatorApp{"app.demo.Alpha9", "Alpha 9", "A9", ""}));
    // The display name beats CFBundleName. No executable is given, so the name takes its place.
    EXPECT_EQ(apps[1], (SimulatorApp{"app.demo.Alpha", "Alpha 10", "Alpha 10", "/Users/me/Alpha.app"}));
    // With neither name present, the bundle ID serves as name and executable; a missing path stays
    // empty.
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
    // The &amp; entity is decoded, and the integer, boolean and array values are read past without
    // spoiling the entry.
    EXPECT_EQ(SimulatorApp::parseList(xml, {"User"}),
              (std::vector<SimulatorApp>{{"app.demo.One", "One & Only", "One & Only", ""}}));
    // The strings fail in different ways: some are cut off or malformed, some have an array at the
    // top, and "{ a = b; }" is well formed but its app is not a dictionary. Each gives an empty
    // list and no exception.
    for (const char* junk : {"", "{", "( a, b )", "{ a = b; }", "{ a = { ApplicationType = User; } }", "bplist00",
                             "<plist><dict><key>a</key></dict></plist>", "<plist><dict><key>a</key><dict>"})
        EXPECT_TRUE(SimulatorApp::parseList(junk, {"User"}).empty()) << junk;
}

// A higher process ID is taken as a sign of a later start. In the listing 412 beats 77, while the
// larger numbers don't count: 999 is not a listed app, 500 lacks the UIKitApplication prefix and
// 600 has an extra column before its label.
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
    // The bracketed suffix is optional; a label that ends right after the bundle ID matches too.
    EXPECT_EQ(SimulatorApp::frontmostBundleID("77\t0\tUIKitApplication:app.two\n", apps), "app.two");
    // A dash in place of the process ID means the app isn't running, so it can't be in front.
    EXPECT_EQ(SimulatorApp::frontmostBundleID("-\t0\tUIKitApplication:app.two\n", apps), std::nullopt);
    // On equal IDs the earlier app wins, and the last line counts even without a line break.
    EXPECT_EQ(SimulatorApp::frontmostBundleID("5\t0\tUIKitApplication:app.one\n5\t0\tUIKitApplication:app.two", apps),
              "app.one");
}

}  // namespace
}  // namespace mirovan
