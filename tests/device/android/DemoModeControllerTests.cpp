/*
 * Checks the shell lines DemoModeController sends to a connected fake phone when demo mode is
 * turned off and on.
 */
#include <gtest/gtest.h>

#include "device/android/DemoModeController.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

TEST(DemoModeController, SendsTheEnterListAsOneLineAndTheExitEvenWhenNotInDemoMode) {
    ConnectedFakePhone fake;
    DemoModeController controller(fake.channel());
    EXPECT_TRUE(fake.await(controller.set(false, StatusBarClock::noon)));
    EXPECT_TRUE(fake.await(controller.set(true, StatusBarClock::nineFortyOne)));
    const auto commands = fake.device.shellCommands();
    // Two calls give two lines: the enter steps are joined with semicolons and sent as one
    // command, not one by one.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], "am broadcast -a com.android.systemui.demo -e command exit");
    EXPECT_TRUE(commands[1].starts_with("settings put global sysui_demo_allowed 1; am broadcast"));
    EXPECT_NE(commands[1].find("-e hhmm 0941"), std::string::npos);
}

}  // namespace
}  // namespace mirovan
