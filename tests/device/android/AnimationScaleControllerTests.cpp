/*
 * Follows one AnimationScaleController through apply and restore on a connected fake phone. The
 * first real change reads and saves the phone's own scales, later changes reuse them, and restore
 * puts the phone back to its earlier state and clears the saved entry.
 */
#include <gtest/gtest.h>

#include "device/android/AnimationScaleController.h"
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
    const size_t afterFirst = fake.device.shellCommands().size();
    fake.await(controller.apply(AnimationSpeed::off));
    EXPECT_EQ(fake.device.shellCommands().size(), afterFirst + 1);  // no second reading
    EXPECT_EQ(fake.phone.state().at("settings/global/animator_duration_scale"), "0");
    // Restore commands exist while originals are saved; once restore() has succeeded the list is
    // empty again.
    EXPECT_EQ(controller.restoreCommands().size(), 3u);

    EXPECT_TRUE(fake.await(controller.restore()));
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_FALSE(fake.settings.contains("animationScale.originals." + fake.device.serial()));
    EXPECT_TRUE(controller.restoreCommands().empty());
}

}  // namespace
}  // namespace mirovan
