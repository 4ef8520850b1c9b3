#include <gtest/gtest.h>

#include <algorithm>

#include "device/android/DeviceRestoreTether.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

const ShellCommandList restoreFontScale{{"settings", "put", "system", "font_scale", "'1.0'"}};

std::string fontScale(ConnectedFakePhone& fake) { return fake.phone.state().at("settings/system/font_scale"); }

// Guard scripts the phone has begun to run.
long guardsStarted(ConnectedFakePhone& fake) {
    const auto lines = fake.device.shellCommands();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("trap"); });
}

TEST(DeviceRestoreTether, ADisarmedGuardEndsWithoutRestoring) {
    ConnectedFakePhone fake;
    DeviceRestoreTether tether(fake.workers);
    fake.await(tether.disarm());  // nothing armed: returns at once

    fake.await(tether.arm(fake.adb.client(), fake.device.serial(), restoreFontScale));
    ASSERT_TRUE(tether.isArmed());
    fake.phone.setState("settings/system/font_scale", "1.3");
    // Arming again disarms the first guard, which must not restore.
    fake.await(tether.arm(fake.adb.client(), fake.device.serial(), restoreFontScale));
    fake.await(tether.standDown(true));
    EXPECT_FALSE(tether.isArmed());
    EXPECT_EQ(fontScale(fake), "1.3");

    fake.await(tether.arm(fake.adb.client(), fake.device.serial(), {}));
    EXPECT_FALSE(tether.isArmed());
}

TEST(DeviceRestoreTether, AGuardWhoseInputEndsRestoresThePhone) {
    ConnectedFakePhone fake;
    fake.phone.setState("settings/system/font_scale", "1.3");
    {
        DeviceRestoreTether tether(fake.workers);
        fake.await(tether.arm(fake.adb.client(), fake.device.serial(), restoreFontScale));
        fake.await(tether.standDown(false));  // our own restore was not confirmed
        EXPECT_EQ(fontScale(fake), "1.0");
    }

    // A tether released while its guard runs ends adb; the phone restores just the same.
    fake.phone.setState("settings/system/font_scale", "1.5");
    {
        DeviceRestoreTether tether(fake.workers);
        fake.await(tether.arm(fake.adb.client(), fake.device.serial(), restoreFontScale));
        ASSERT_TRUE(fake.main.runUntil([&] { return guardsStarted(fake) == 2; }));
    }
    ASSERT_TRUE(fake.main.runUntil([&] { return fontScale(fake) == "1.0"; }));
}

}  // namespace
}  // namespace mirovan
