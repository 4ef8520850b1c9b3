#include <gtest/gtest.h>

#include "device/android/DeviceOverrideController.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

class DeviceOverrideControllerTest : public ::testing::Test {
protected:
    ConnectedFakePhone fake;
    DeviceOverrideController controller{fake.channel(), fake.settings};

    size_t commandCount() const { return fake.device.shellCommands().size(); }
};

TEST_F(DeviceOverrideControllerTest, EveryOverrideRestoresThePhoneInOneLineAndEmptiesTheSavedOriginals) {
    auto before = fake.phone.state();
    // A system property cannot be deleted: layout bounds go back to "false".
    before["props/debug.layout"] = "false";
    for (const auto& [override, value] : testing::everyOverrideChanged())
        fake.await(controller.set(override, value));

    const auto changed = fake.phone.state();
    EXPECT_EQ(changed.at("settings/system/font_scale"), "1.3");
    EXPECT_EQ(changed.at("settings/secure/theme_customization_overlay_packages"), *accentOverlayJSON(PhoneAccent::red));
    EXPECT_EQ(changed.at("navbar"), "com.android.internal.systemui.navbar.threebutton");
    EXPECT_EQ(changed.at("settings/global/zen_mode"), "2");
    EXPECT_EQ(changed.at("locales/com.example.app"), "de-DE");
    EXPECT_EQ(changed.at("volume"), "0");
    EXPECT_EQ(controller.loadOriginals().size(), 14u);

    const size_t commandsBefore = commandCount();
    EXPECT_TRUE(fake.await(controller.restoreAll()));
    EXPECT_EQ(commandCount(), commandsBefore + 1);
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_EQ(fake.settings.stringValue("deviceOverrides.originals." + fake.device.serial()), "{}");
    EXPECT_TRUE(controller.restoreCommands().empty());
}

TEST_F(DeviceOverrideControllerTest, TheFirstOriginalIsKeptAndAnUnchangedOverrideRestoresNothing) {
    fake.await(controller.set(DeviceOverride::fontScale(), "1.3"));
    fake.await(controller.set(DeviceOverride::fontScale(), "1.5"));
    EXPECT_EQ(fake.phone.state().at("settings/system/font_scale"), "1.5");
    EXPECT_EQ(controller.originalValue("system.font_scale"), "1.0");

    const size_t commands = commandCount();
    fake.await(controller.set(DeviceOverride::headsUp(), std::nullopt));
    EXPECT_EQ(commandCount(), commands);

    fake.await(controller.set(DeviceOverride::fontScale(), std::nullopt));
    EXPECT_EQ(fake.phone.state().at("settings/system/font_scale"), "1.0");
    EXPECT_TRUE(controller.loadOriginals().empty());
}

TEST_F(DeviceOverrideControllerTest, AValueThatWasNotSetIsDeletedAgainAndAFailedReadRestoresNoValue) {
    const auto before = fake.phone.state();
    fake.phone.failCommand("settings", "get");
    fake.await(controller.set(DeviceOverride::accentOverlay(), "{\"a\":\"b c\"}"));
    EXPECT_EQ(controller.loadOriginals().at("secure.theme_customization_overlay_packages"),
              DeviceOverrideStore::kUnsetMarker);
    EXPECT_EQ(fake.phone.state().at("settings/secure/theme_customization_overlay_packages"), "{\"a\":\"b c\"}");
    fake.await(controller.restoreAll());
    EXPECT_EQ(fake.phone.state(), before);
}

TEST_F(DeviceOverrideControllerTest, OverridesThatCannotRestoreNoValueApplyOnlyWithASavedOriginal) {
    fake.phone.removeState("navbar");  // no navigation overlay enabled: nothing to go back to
    fake.phone.failCommand("cmd", "media_session");
    fake.await(controller.set(DeviceOverride::navigation(), "com.android.internal.systemui.navbar.threebutton"));
    fake.await(controller.set(DeviceOverride::notificationVolume(), "0"));
    EXPECT_FALSE(fake.phone.state().contains("navbar"));
    EXPECT_EQ(fake.phone.state().at("volume"), "5");
    EXPECT_TRUE(controller.loadOriginals().empty());
}

TEST_F(DeviceOverrideControllerTest, AnOutsidePackageReachesThePhoneAsOneWord) {
    const std::string package = "com.example.app; reboot";
    fake.await(controller.set(DeviceOverride::appLocale(package), "fr-FR"));
    EXPECT_EQ(fake.phone.state().at("locales/" + package), "fr-FR");
    EXPECT_EQ(fake.device.shellCommands().back(),
              "cmd locale set-app-locales 'com.example.app; reboot' --locales 'fr-FR'");
    // Such an id from the settings file has no definition: it is dropped without a command.
    const size_t commands = commandCount();
    EXPECT_TRUE(fake.await(controller.restoreAll()));
    EXPECT_EQ(commandCount(), commands);
    EXPECT_TRUE(controller.loadOriginals().empty());
}

TEST_F(DeviceOverrideControllerTest, GroupRestoresLeaveOtherEntries) {
    fake.await(controller.set(DeviceOverride::battery(), "low"));
    fake.await(controller.set(DeviceOverride::appLocale("com.example.app"), "ja-JP"));
    controller.saveOriginal("x", "unknown.id");

    fake.await(controller.restorePhoneStates());
    auto saved = controller.loadOriginals();
    EXPECT_FALSE(saved.contains("battery"));
    EXPECT_TRUE(saved.contains("appLocale:com.example.app"));
    EXPECT_FALSE(fake.phone.state().contains("battery"));

    fake.await(controller.restoreAppLanguages());
    saved = controller.loadOriginals();
    EXPECT_EQ(saved, (SavedValues{{"unknown.id", "x"}}));
    EXPECT_FALSE(fake.phone.state().contains("locales/com.example.app"));
}

TEST_F(DeviceOverrideControllerTest, ARestoreWaitsForChangesAlreadyUnderWay) {
    const auto before = fake.phone.state();
    auto applyFont = controller.set(DeviceOverride::fontScale(), "1.5");
    auto applyWifi = controller.set(DeviceOverride::wifi(), "0");
    auto restore = controller.restoreAll();
    EXPECT_TRUE(fake.await(std::move(restore)));
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_TRUE(controller.loadOriginals().empty());
}

}  // namespace
}  // namespace mirovan
