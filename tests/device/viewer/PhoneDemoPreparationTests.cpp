#include <gtest/gtest.h>

#include "device/viewer/PhoneDemoPreparation.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

// Entering demo mode allows it first; nothing reads that flag back as a setting the user
// made, so it is left allowed and the comparisons skip it.
std::map<std::string, std::string> phoneSettings(ConnectedFakePhone& fake) {
    auto state = fake.phone.state();
    state.erase("settings/global/sysui_demo_allowed");
    return state;
}

long guardsStarted(ConnectedFakePhone& fake) {
    const auto lines = fake.device.shellCommands();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("trap"); });
}

void wishEverything(PhoneDemoPreparation& demo) {
    demo.setWantsCleanStatusBar(true);
    demo.setWantsStatusBarClock(StatusBarClock::nineFortyOne);
    demo.setIsQuiet(true);
    demo.setWantsTweaks({PhoneTextSize::largest, PhoneRotation::landscape, PhoneNavigation::buttons,
                         PhoneAccent::purple, true, true});
    demo.setWantsAnimationSpeed(AnimationSpeed::slow5x);
    demo.setWantsScreenProfile(ScreenProfile::tablet);
}

Task<void> speakUkrainian(DeviceOverrideController overrides) {
    auto change = overrides.set(DeviceOverride::appLocale("com.example.app"), std::string("uk-UA"));
    co_await std::move(change);
}

struct PhoneDemoPreparationTest : ::testing::Test {
    // An unset layout-bounds property reads as empty and comes back as "false", which the
    // phone takes alike; this phone has it written already.
    PhoneDemoPreparationTest() { fake.phone.setState("props/debug.layout", "false"); }
    AndroidTarget phone() { return {fake.adb.client(), fake.device.serial()}; }
    bool originalsSaved() {
        const std::string serial = fake.device.serial();
        return fake.settings.contains("animationScale.originals." + serial) ||
               fake.settings.contains("displayOverride.originals." + serial) ||
               !DeviceOverrideController(fake.channel(), fake.settings).loadOriginals().empty();
    }
    // Waits until everything queued before has run.
    void settle(PhoneDemoPreparation& demo) { fake.await(demo.armRestoreGuard()); }

    ConnectedFakePhone fake;
};

TEST_F(PhoneDemoPreparationTest, EveryWishAndAnAppLanguageComeBackAndTheOriginalsAreForgotten) {
    const auto before = phoneSettings(fake);
    PhoneDemoPreparation demo(fake.main, fake.workers, fake.settings);
    wishEverything(demo);
    fake.main.runUntilIdle();
    EXPECT_TRUE(fake.device.shellCommands().empty());  // no phone yet: the wishes are only kept

    fake.await(demo.prepare(phone()));
    fake.await(demo.changeOverrides(speakUkrainian));
    const auto prepared = fake.phone.state();
    EXPECT_EQ(prepared.at("settings/system/font_scale"), "1.5");
    EXPECT_EQ(prepared.at("settings/system/accelerometer_rotation"), "0");
    EXPECT_EQ(prepared.at("settings/system/user_rotation"), "1");
    EXPECT_EQ(prepared.at("navbar"), "com.android.internal.systemui.navbar.threebutton");
    EXPECT_EQ(prepared.at("settings/global/heads_up_notifications_enabled"), "0");
    EXPECT_EQ(prepared.at("volume"), "0");
    EXPECT_EQ(prepared.at("settings/global/animator_duration_scale"), "5");
    EXPECT_TRUE(prepared.contains("wm/size"));
    EXPECT_EQ(prepared.at("locales/com.example.app"), "uk-UA");
    EXPECT_TRUE(demo.isGuardArmed());
    EXPECT_EQ(demo.phoneSerial(), fake.device.serial());

    fake.await(demo.restore());
    EXPECT_EQ(phoneSettings(fake), before);
    EXPECT_FALSE(originalsSaved());
    EXPECT_FALSE(demo.isGuardArmed());
    EXPECT_EQ(demo.phoneSerial(), std::nullopt);
    // The whole restore went to the phone as one line, demo mode first.
    const auto lines = fake.device.shellCommands();
    const auto restoreLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("am broadcast -a com.android.systemui.demo -e command exit; ");
    });
    ASSERT_NE(restoreLine, lines.end());
    EXPECT_NE(restoreLine->find("wm size reset"), std::string::npos);
    EXPECT_NE(restoreLine->find("set-app-locales 'com.example.app' --locales ''"), std::string::npos);
}

TEST_F(PhoneDemoPreparationTest, APhoneLeftWithoutARestoreRestoresItselfThroughTheGuard) {
    const auto before = phoneSettings(fake);
    {
        PhoneDemoPreparation demo(fake.main, fake.workers, fake.settings);
        wishEverything(demo);
        fake.await(demo.prepare(phone()));
        fake.await(demo.changeOverrides(speakUkrainian));
        ASSERT_NE(phoneSettings(fake), before);
        // The guard armed again for the language runs on the phone.
        ASSERT_TRUE(fake.main.runUntil([&] { return guardsStarted(fake) == 2; }));
    }  // the program died: the guard's input ends without "disarm"
    EXPECT_TRUE(fake.main.runUntil([&] { return phoneSettings(fake) == before; }));
}

TEST_F(PhoneDemoPreparationTest, ARestoreThePhoneDidNotConfirmKeepsTheOriginalsAndLeavesItToTheGuard) {
    PhoneDemoPreparation demo(fake.main, fake.workers, fake.settings);
    demo.setWantsAnimationSpeed(AnimationSpeed::slow2x);
    fake.await(demo.prepare(phone()));
    fake.phone.failCommand("settings", "delete");  // the restore line ends with a failure
    fake.await(demo.restore());
    EXPECT_TRUE(fake.settings.contains("animationScale.originals." + fake.device.serial()));
    EXPECT_FALSE(demo.isGuardArmed());
    EXPECT_EQ(fake.phone.state().at("settings/global/window_animation_scale"), "1.0");
}

TEST_F(PhoneDemoPreparationTest, AWishIsAppliedOnlyWhenItChangesAndRearmsTheGuard) {
    PhoneDemoPreparation demo(fake.main, fake.workers, fake.settings);
    fake.await(demo.prepare(phone()));
    EXPECT_FALSE(demo.isGuardArmed());  // nothing to undo yet
    const size_t afterPrepare = fake.device.shellCommands().size();

    demo.setWantsTweaks({});
    demo.setIsQuiet(false);
    demo.setWantsStatusBarClock(StatusBarClock::nineFortyOne);  // clean status bar off: kept only
    settle(demo);
    EXPECT_EQ(fake.device.shellCommands().size(), afterPrepare);

    demo.setIsQuiet(true);
    settle(demo);
    EXPECT_TRUE(demo.isGuardArmed());
    EXPECT_EQ(fake.phone.state().at("volume"), "0");
    demo.setIsQuiet(false);
    settle(demo);
    EXPECT_EQ(fake.phone.state().at("volume"), "5");
    EXPECT_EQ(fake.phone.state().at("settings/global/heads_up_notifications_enabled"), "1");

    demo.setWantsCleanStatusBar(true);  // uses the clock chosen while it was off
    settle(demo);
    const auto lines = fake.device.shellCommands();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("-e hhmm 0941") != std::string::npos; }),
              lines.end());
    fake.await(demo.restore());
}

TEST_F(PhoneDemoPreparationTest, ARestoreWaitsForChangesUnderWayAndLaterChangesFindNoPhone) {
    const auto before = phoneSettings(fake);
    PhoneDemoPreparation demo(fake.main, fake.workers, fake.settings);
    fake.await(demo.prepare(phone()));

    demo.setWantsTweaks({.textSize = PhoneTextSize::small, .rotation = PhoneRotation::portrait});
    auto restoring = demo.restore();
    demo.setWantsScreenProfile(ScreenProfile::foldable);  // queued behind the restore
    fake.await(std::move(restoring));
    settle(demo);
    EXPECT_EQ(phoneSettings(fake), before);
    EXPECT_FALSE(originalsSaved());
    EXPECT_FALSE(demo.isGuardArmed());

    // The next phone gets the wishes in force.
    fake.await(demo.prepare(phone()));
    EXPECT_EQ(fake.phone.state().at("settings/system/font_scale"), "0.85");
    EXPECT_TRUE(fake.phone.state().contains("wm/size"));
    fake.await(demo.restore());
    EXPECT_EQ(phoneSettings(fake), before);
}

}  // namespace
}  // namespace mirovan
