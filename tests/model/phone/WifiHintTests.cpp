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
    EXPECT_TRUE(hint.shouldShow(wireless, false, start));
    EXPECT_FALSE(hint.shouldShow(wireless, false, start + seconds(600)));
    EXPECT_TRUE(hint.shouldShow(wireless, false, start + seconds(601)));
    EXPECT_EQ(hint.lastShown, start + seconds(601));
}

TEST(WifiHint, NeverForCablesEmulatorsOfflinePhonesOrWhenSuppressed) {
    const AndroidDevice devices[] = {
        phone("R58M123ABC"),
        phone("emulator-5554:5555"),
        phone("192.168.1.20:5555", AndroidDevice::State::offline),
    };
    WifiHint hint;
    for (const auto& device : devices)
        EXPECT_FALSE(hint.shouldShow(device, false, WifiHint::Time{})) << device.serial;
    EXPECT_FALSE(hint.shouldShow(phone("10.0.0.2:5555"), true, WifiHint::Time{}));
    EXPECT_EQ(hint.lastShown, std::nullopt);
}

}  // namespace
}  // namespace mirovan
