/*
 * Switches a fake phone between screen profiles and compares its whole state before and after.
 */
#include <gtest/gtest.h>

#include "device/android/ScreenProfileController.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

TEST(ScreenProfileController, RestoresThePhonesOwnOverridesAndChangesNothingWhenItCannotRead) {
    ConnectedFakePhone fake;
    ScreenProfileController controller(fake.channel(), fake.settings);
    fake.phone.setState("wm/density", "400");  // the phone's own density override
    const auto before = fake.phone.state();

    fake.await(controller.apply(ScreenProfile::tablet));
    // Going from one profile to another must not save the first profile's values as the original,
    // which stays at no size and density 400.
    fake.await(controller.apply(ScreenProfile::foldable));
    EXPECT_TRUE(fake.phone.state().contains("wm/size"));
    EXPECT_EQ(controller.loadOriginal(), (DisplayOverride{std::nullopt, 400}));

    fake.await(controller.apply(ScreenProfile::native));
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_EQ(controller.loadOriginal(), std::nullopt);

    // From here the density command fails, so apply must stop before it changes or saves anything.
    fake.phone.failCommand("wm", "density");
    fake.await(controller.apply(ScreenProfile::tablet));
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_EQ(controller.loadOriginal(), std::nullopt);
}

}  // namespace
}  // namespace mirovan
