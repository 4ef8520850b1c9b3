/*
 * Checks three controllers that change a phone's settings for a demo, each against its own
 * connected fake phone. The animation and screen controllers save the phone's values before the
 * first change and put them back later, so their tests compare the whole phone state with a
 * snapshot. Demo mode saves nothing in this test, which looks at the commands sent.
 */
#include <gtest/gtest.h>

#include "device/android/AnimationScaleController.h"
#include "device/android/DemoModeController.h"
#include "device/android/ScreenProfileController.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

TEST(AnimationScaleController, SavesTheScalesOnceAndPutsBackOrDeletesEach) {
    ConnectedFakePhone fake;
    AnimationScaleController controller(fake.channel(), fake.settings);
    const auto before = fake.phone.state();

    fake.await(controller.apply(AnimationSpeed::normal));  // nothing saved: nothing to do
    EXPECT_TRUE(fake.device.shellCommands().empty());

    fake.await(controller.apply(AnimationSpeed::slow5x));
    // The first apply includes reading the originals, so the count is taken after it; the next
    // apply may add just its one write.
    const size_t afterFirst = fake.device.shellCommands().size();
    fake.await(controller.apply(AnimationSpeed::off));
    EXPECT_EQ(fake.device.shellCommands().size(), afterFirst + 1);  // no second reading
    EXPECT_EQ(fake.phone.state().at("settings/global/animator_duration_scale"), "0");
    EXPECT_EQ(controller.restoreCommands().size(), 3u);

    EXPECT_TRUE(fake.await(controller.restore()));
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_FALSE(fake.settings.contains("animationScale.originals." + fake.device.serial()));
    EXPECT_TRUE(controller.restoreCommands().empty());
}

TEST(ScreenProfileController, RestoresThePhonesOwnOverridesAndChangesNothingWhenItCannotRead) {
    ConnectedFakePhone fake;
    ScreenProfileController controller(fake.channel(), fake.settings);
    // Set before the snapshot, so that going back to native has to bring 400 back and not merely
    // clear the override.
    fake.phone.setState("wm/density", "400");  // the phone's own density override
    const auto before = fake.phone.state();

    fake.await(controller.apply(ScreenProfile::tablet));
    fake.await(controller.apply(ScreenProfile::foldable));
    EXPECT_TRUE(fake.phone.state().contains("wm/size"));
    // Still the phone's own values after two profiles: no size override and density 400. Saving
    // again at the second profile would have recorded the tablet's values as the original.
    EXPECT_EQ(controller.loadOriginal(), (DisplayOverride{std::nullopt, 400}));

    fake.await(controller.apply(ScreenProfile::native));
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_EQ(controller.loadOriginal(), std::nullopt);

    // With the density unreadable there is no complete original to go back to, so apply must leave
    // the phone untouched and save nothing.
    fake.phone.failCommand("wm", "density");
    fake.await(controller.apply(ScreenProfile::tablet));
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_EQ(controller.loadOriginal(), std::nullopt);
}

TEST(DemoModeController, SendsTheEnterListAsOneLineAndTheExitEvenWhenNotInDemoMode) {
    ConnectedFakePhone fake;
    DemoModeController controller(fake.channel());
    // The exit broadcast is sent although demo mode was never entered, so a phone left in it by
    // something else is brought out too.
    EXPECT_TRUE(fake.await(controller.set(false, StatusBarClock::noon)));
    EXPECT_TRUE(fake.await(controller.set(true, StatusBarClock::nineFortyOne)));
    const auto commands = fake.device.shellCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], "am broadcast -a com.android.systemui.demo -e command exit");
    EXPECT_TRUE(commands[1].starts_with("settings put global sysui_demo_allowed 1; am broadcast"));
    // The clock is passed as four digits without a colon: nineFortyOne becomes 0941.
    EXPECT_NE(commands[1].find("-e hhmm 0941"), std::string::npos);
}

}  // namespace
}  // namespace mirovan
