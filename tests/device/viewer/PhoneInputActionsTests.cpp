/*
 * Presses phone keys and opens apps by name against a fake phone. Key presses end in a callback
 * that notes the Android codes, while app names go through the app control to the fake's adb
 * server. The app control and the actions both read their target through a lambda over `active`,
 * so a test connects the phone by filling that member.
 */
#include <gtest/gtest.h>

#include "device/viewer/PhoneInputActions.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

struct PhoneInputActionsTest : ::testing::Test {
    ConnectedFakePhone fake;
    PhoneDemoPreparation demo{fake.main, fake.workers, fake.settings};
    std::optional<AndroidTarget> active;
    AndroidShellActions shell{fake.workers};
    AndroidAppControl apps{fake.workers, demo, [this] { return active; }};
    std::vector<int32_t> pressed;
    PhoneInputActions actions{shell, apps, [this] { return active; },
                              [this](int32_t code) { pressed.push_back(code); }};
};

TEST_F(PhoneInputActionsTest, KeysGoOutAsAndroidKeyCodesAndSpotlightPressesNothing) {
    for (PhoneKey key : allPhoneKeys)
        actions.pressKey(key);
    EXPECT_EQ(pressed, (std::vector<int32_t>{4, 3, 187, 66, 67}));
}

TEST_F(PhoneInputActionsTest, OpensTheInstalledAppTheQueryMeans) {
    EXPECT_EQ(fake.await(actions.openApp("notes")), std::nullopt);  // no phone: adb is not asked
    EXPECT_TRUE(fake.device.shellCommands().empty());

    active = AndroidTarget{fake.adb.client(), fake.device.serial()};
    // Two apps are installed. The query " Notes ", with its spaces and capital letter, still finds
    // com.example.notes, while "camera" fits neither and launches nothing.
    fake.phone.setState("apps/installed", "com.example.reminders\ncom.example.notes\n");
    EXPECT_EQ(fake.await(actions.openApp(" Notes ")), (OpenedApp{"com.example.notes", "com.example.notes"}));
    EXPECT_EQ(fake.phone.state().at("apps/launched"), "com.example.notes");
    EXPECT_EQ(fake.await(actions.openApp("camera")), std::nullopt);
}

}  // namespace
}  // namespace mirovan
