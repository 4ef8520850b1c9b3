/*
 * Runs a table of Android devices through DeviceOptionText::of and compares the title, detail,
 * symbol and usability that come out. No widget is built, so the rules can be checked without a
 * display.
 */
#include <gtest/gtest.h>

#include "stage/window/DeviceOptionRow.h"

namespace mirovan {
namespace {

using AdbState = AndroidDevice::State;

TEST(DeviceOptionText, TitleDetailSymbolAndUsabilityFollowTheDevice) {
    // One device and what its row has to say. The symbol may be a view because it points at a
    // string literal, which lives as long as the program.
    struct Case {
        AndroidDevice device;
        std::string title, detail;
        std::string_view symbol;
        bool usable;
    };
    // Underscores in a model name become spaces, and without a name the serial is the title. A
    // device is usable only in the state `device`, and a television not even then, although it is
    // connected.
    const Case cases[] = {
        {{"R58M", AdbState::device, "Galaxy_S24_Ultra", std::nullopt},
         "Galaxy S24 Ultra",
         "USB",
         "cable.connector",
         true},
        {{"R58M", AdbState::unauthorized, std::nullopt, std::nullopt},
         "R58M",
         "Approve USB debugging on the device",
         "cable.connector",
         false},
        {{"R58M", AdbState::offline, "Pixel_8", std::nullopt}, "Pixel 8", "Offline", "cable.connector", false},
        {{"R58M", AdbState::unknown, "Pixel_8", std::nullopt}, "Pixel 8", "Unavailable", "cable.connector", false},
        {{"emulator-5554", AdbState::device, "sdk_gphone64", std::nullopt},
         "sdk gphone64",
         "Emulator",
         "desktopcomputer",
         true},
        // The state decides the detail before the serial does; the symbol follows the serial only.
        {{"emulator-5554", AdbState::offline, std::nullopt, std::nullopt},
         "emulator-5554",
         "Offline",
         "desktopcomputer",
         false},
        {{"192.168.1.5:5555", AdbState::device, "Pixel_8", std::nullopt},
         "Pixel 8",
         "Wi\u2011Fi \u00B7 USB is smoother",
         "wifi",
         true},
        {{"adb-R58M-x._adb-tls-connect._tcp", AdbState::device, std::nullopt, std::nullopt},
         "adb-R58M-x._adb-tls-connect._tcp",
         "Wi\u2011Fi \u00B7 USB is smoother",
         "wifi",
         true},
        {{"192.168.1.5:5555", AdbState::device, "Chromecast", std::nullopt, true},
         "Chromecast",
         "Android TV isn't supported",
         "tv",
         false},
    };
    // EXPECT and not ASSERT, so one wrong case does not hide those after it. Several cases share a
    // serial, so the compared values help to tell which one failed.
    for (const Case& c : cases) {
        const DeviceOptionText text = DeviceOptionText::of(c.device);
        EXPECT_EQ(text.title, c.title) << c.device.serial;
        EXPECT_EQ(text.detailText, c.detail) << c.device.serial;
        EXPECT_EQ(text.symbolName, c.symbol) << c.device.serial;
        EXPECT_EQ(text.isUsable, c.usable) << c.device.serial;
    }
}

}  // namespace
}  // namespace mirovan
