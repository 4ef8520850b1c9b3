/*
 * Checks when the wireless hint may appear. A table of single asks, each to a fresh hint, covers
 * which mix of device, busy stage and floating qualifies; a series of asks to one hint covers the
 * wait after it has been shown. The time is handed in with each ask, so the tests never sleep.
 */
#include <gtest/gtest.h>

#include "stage/window/WifiHint.h"

namespace mirovan {
namespace {

AndroidDevice phone(std::string serial, AndroidDevice::State state = AndroidDevice::State::device) {
    AndroidDevice device;
    device.serial = std::move(serial);
    device.state = state;
    return device;
}

TEST(WifiHint, OnlyOnlineWirelessPhonesWhileTheStageIsFree) {
    const SteadyTime now{};
    struct Case {
        AndroidDevice device;
        bool busy, floating, shows;
    };
    // A port alone does not make a phone wireless: "emulator-5554:5555" carries one and is still
    // refused.
    const Case cases[] = {
        {phone("192.168.1.5:5555"), false, false, true},
        {phone("adb-R58M._adb-tls-connect._tcp"), false, false, true},
        {phone("R58M123ABC"), false, false, false},
        {phone("emulator-5554"), false, false, false},
        {phone("emulator-5554:5555"), false, false, false},
        {phone("192.168.1.5:5555", AndroidDevice::State::offline), false, false, false},
        {phone("192.168.1.5:5555", AndroidDevice::State::unauthorized), false, false, false},
        {phone("192.168.1.5:5555"), true, false, false},
        {phone("192.168.1.5:5555"), false, true, false},
    };
    for (const Case& c : cases) {
        // An accepted ask starts the wait, so a hint shared between cases would refuse the later
        // ones.
        WifiHint hint;
        EXPECT_EQ(hint.shouldShow(c.device, c.busy, c.floating, now), c.shows) << c.device.serial;
    }
}

TEST(WifiHint, AtMostOnceInTenMinutesAndARefusalKeepsNoTime) {
    WifiHint hint;
    const SteadyTime start{};
    const AndroidDevice wireless = phone("192.168.1.5:5555");
    // A refused ask does not count as shown.
    EXPECT_FALSE(hint.shouldShow(wireless, true, false, start));
    EXPECT_TRUE(hint.shouldShow(wireless, false, false, start + std::chrono::seconds(1)));
    EXPECT_FALSE(hint.shouldShow(wireless, false, false, start + std::chrono::seconds(300)));
    // The hint was shown at 1 s, so this ask comes exactly 600 s later and is still refused. The
    // next, 601 s later, passes, so the refusal at 300 s did not restart the wait.
    EXPECT_FALSE(hint.shouldShow(wireless, false, false, start + std::chrono::seconds(601)));
    EXPECT_TRUE(hint.shouldShow(wireless, false, false, start + std::chrono::seconds(602)));
}

}  // namespace
}  // namespace mirovan
