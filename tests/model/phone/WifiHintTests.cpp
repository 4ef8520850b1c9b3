/*
 * Checks when the hint about a wireless phone may appear. One part covers the pause between two
 * hints, with times passed in instead of read from a clock; the other covers which devices
 * qualify. The hint object remembers when it was last shown, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "model/phone/WifiHint.h"

namespace mirovan {
namespace {

using std::chrono::seconds;

AndroidDevice phone(const char* serial, AndroidDevice::State state = AndroidDevice::State::device) {
    AndroidDevice device;
    device.serial = serial;
    device.state = state;
    return device;
}

TEST(WifiHint, ShowsForNetworkPhonesAtMostEveryTenMinutes) {
    const AndroidDevice wireless = phone("192.168.1.20:5555");
    const WifiHint::Time start{};
    WifiHint hint;
    // A refused ask does not count as shown.
    EXPECT_FALSE(hint.shouldShow(wireless, true, start));
    EXPECT_TRUE(hint.shouldShow(wireless, false, start));
    // Exactly 600 seconds is still too early; the pause must be exceeded, which 601 does.
    EXPECT_FALSE(hint.shouldShow(wireless, false, start + seconds(600)));
    EXPECT_TRUE(hint.shouldShow(wireless, false, start + seconds(601)));
    // The pause now counts from this latest showing, not from the first.
    EXPECT_EQ(hint.lastShown, start + seconds(601));
}

TEST(WifiHint, OnlyOnlineWirelessPhonesThatAreNotEmulatorsWhileNotSuppressed) {
    struct Case {
        AndroidDevice device;
        bool suppressed;
        bool shows;
    };
    // A serial counts as wireless when it has an address with a port or the
    // `_adb-tls-connect._tcp` ending. The emulator prefix wins over a port, so
    // "emulator-5554:5555" gets no hint.
    const Case cases[] = {
        {phone("192.168.1.5:5555"), false, true},
        {phone("adb-R58M._adb-tls-connect._tcp"), false, true},
        {phone("R58M123ABC"), false, false},
        {phone("emulator-5554"), false, false},
        {phone("emulator-5554:5555"), false, false},
        {phone("192.168.1.5:5555", AndroidDevice::State::offline), false, false},
        {phone("192.168.1.5:5555", AndroidDevice::State::unauthorized), false, false},
        {phone("192.168.1.5:5555"), true, false},
    };
    for (const Case& c : cases) {
        // A fresh hint per case, since a showing remembered from an earlier case would hold back
        // the next.
        WifiHint hint;
        EXPECT_EQ(hint.shouldShow(c.device, c.suppressed, WifiHint::Time{}), c.shows) << c.device.serial;
        // The time is recorded exactly when the hint shows, so a refusal does not start the pause.
        EXPECT_EQ(hint.lastShown.has_value(), c.shows) << c.device.serial;
    }
}

}  // namespace
}  // namespace mirovan
