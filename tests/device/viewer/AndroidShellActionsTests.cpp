/*
 * Plays cue actions through the shell actions against a connected fake phone, then checks the
 * phone state they leave and how many shell commands they cost. Each action is awaited to its end
 * before any state is read, so an expectation sees finished work.
 */
#include <gtest/gtest.h>

#include "device/viewer/AndroidShellActions.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

struct AndroidShellActionsTest : ::testing::Test {
    AndroidTarget phone() { return {fake.adb.client(), fake.device.serial()}; }
    void run(CueAction action) { fake.await(actions.runCue(std::move(action), phone())); }

    // Declared before actions, which is built from its workers and has to be destroyed first.
    ConnectedFakePhone fake;
    AndroidShellActions actions{fake.workers};
};

TEST_F(AndroidShellActionsTest, ATogglingCueReadsTheSwitchFirstAndTurnsItTheOtherWay) {
    fake.phone.setState("night", "yes");
    run({CueAction::DarkMode{CueSwitch::toggle}});
    EXPECT_EQ(fake.phone.state().at("night"), "no");
    run({CueAction::DarkMode{CueSwitch::toggle}});
    EXPECT_EQ(fake.phone.state().at("night"), "yes");

    fake.phone.setState("airplane", "1");
    run({CueAction::AirplaneMode{CueSwitch::toggle}});
    EXPECT_EQ(fake.phone.state().at("airplane"), "0");

    // The command log keeps growing, so the count is taken here: one command more means that no
    // reading went before the write.
    const size_t mark = fake.device.shellCommands().size();
    run({CueAction::DarkMode{CueSwitch::on}});  // no reading for a plain switch
    EXPECT_EQ(fake.device.shellCommands().size(), mark + 1);
    EXPECT_EQ(fake.device.shellCommands().back(), "cmd uimode night yes");
}

TEST_F(AndroidShellActionsTest, WordsFromACueReachThePhoneAsOneWord) {
    // Unquoted, the semicolon would start a second shell command; the whole string arriving as the
    // launched app shows that it stayed one argument.
    run({CueAction::OpenApp{"com.example.app; reboot"}});
    EXPECT_EQ(fake.phone.state().at("apps/launched"), "com.example.app; reboot");
}

TEST_F(AndroidShellActionsTest, AppearanceAndPackageList) {
    fake.await(actions.setAndroidAppearance(phone(), DeviceAppearance::dark));
    EXPECT_EQ(fake.phone.state().at("night"), "yes");

    // Given out of order, so the expected list shows sorting as well as splitting at newlines.
    fake.phone.setState("apps/installed", "com.example.zebra\ncom.example.app\n");
    EXPECT_EQ(fake.await(actions.listUserPackages(phone())),
              (std::vector<std::string>{"com.example.app", "com.example.zebra"}));

    const size_t mark = fake.device.shellCommands().size();
    EXPECT_TRUE(fake.await(actions.listUserPackages(std::nullopt)).empty());
    EXPECT_EQ(fake.device.shellCommands().size(), mark);
}

}  // namespace
}  // namespace mirovan
