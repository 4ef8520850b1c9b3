#include <gtest/gtest.h>

#include "device/viewer/AndroidAppControl.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

constexpr const char* kResumedApp =
    "  topResumedActivity=ActivityRecord{8a1 u0 com.example.app/.MainActivity t12}\n"
    "  ResumedActivity: ActivityRecord{8a1 u0 com.example.app/.MainActivity t12}\n";

Task<void> lowBatteryWithoutData(DeviceOverrideController overrides) {
    auto battery = overrides.set(DeviceOverride::battery(), std::string("low"));
    co_await std::move(battery);
    auto data = overrides.set(DeviceOverride::mobileData(), std::string("0"));
    co_await std::move(data);
}

struct AndroidAppControlTest : ::testing::Test {
    AndroidAppControlTest() { fake.await(demo.prepare(phone())); }
    ~AndroidAppControlTest() override { fake.await(demo.restore()); }
    AndroidTarget phone() { return {fake.adb.client(), fake.device.serial()}; }
    size_t commandCount() { return fake.device.shellCommands().size(); }

    ConnectedFakePhone fake;
    PhoneDemoPreparation demo{fake.main, fake.workers, fake.settings};
    std::optional<AndroidTarget> active;
    AndroidAppControl control{fake.workers, demo, [this] { return active; }};
};

TEST_F(AndroidAppControlTest, TheAppOnScreenAndItsLanguageAreReadFromThePhone) {
    fake.phone.setState("apps/activities", kResumedApp);
    fake.phone.setState("locales/com.example.app", "uk-UA");
    const size_t mark = commandCount();
    fake.await(control.refreshForegroundApp());  // no phone streams
    EXPECT_EQ(commandCount(), mark);
    EXPECT_EQ(control.foregroundPackage().get(), std::nullopt);

    active = phone();
    fake.await(control.refreshForegroundApp());
    EXPECT_EQ(control.foregroundPackage().get(), "com.example.app");
    EXPECT_EQ(control.appLanguage().get(), AppLanguage::lookup("uk-UA"));

    // What the phone prints goes into later commands only when it is a package name.
    fake.phone.setState("apps/activities", "  topResumedActivity=ActivityRecord{1 u0 com.x;reboot/.Main t1}\n");
    fake.await(control.refreshForegroundApp());
    EXPECT_EQ(control.foregroundPackage().get(), std::nullopt);
    EXPECT_EQ(control.appLanguage().get(), std::nullopt);
}

TEST_F(AndroidAppControlTest, AppLanguagesAreSavedQuotedAndPutBack) {
    fake.phone.setState("apps/activities", kResumedApp);
    const auto before = fake.phone.state();
    active = phone();
    fake.await(control.refreshForegroundApp());
    EXPECT_EQ(control.appLanguage().get(), AppLanguage::lookup(""));

    const AppLanguage odd{"de'; reboot", "odd"};
    fake.await(control.setAppLanguage(odd, std::nullopt));
    EXPECT_EQ(fake.phone.state().at("locales/com.example.app"), "de'; reboot");
    EXPECT_EQ(control.appLanguage().get(), odd);
    EXPECT_TRUE(demo.isGuardArmed());

    fake.await(control.setAppLanguage(AppLanguage::lookup("uk-UA"), "com.example.other"));
    EXPECT_EQ(fake.phone.state().at("locales/com.example.other"), "uk-UA");
    EXPECT_EQ(control.appLanguage().get(), odd);  // another app's language

    const size_t mark = commandCount();
    fake.await(control.setAppLanguage(odd, "com.example.app; reboot"));
    EXPECT_EQ(commandCount(), mark);

    fake.await(control.restoreAppLanguages());
    EXPECT_EQ(fake.phone.state(), before);
    EXPECT_EQ(control.appLanguage().get(), AppLanguage::lookup(""));
}

TEST_F(AndroidAppControlTest, RestartResetAndClearActOnTheNamedOrCurrentApp) {
    active = phone();
    size_t mark = commandCount();
    fake.await(control.restartApp(std::nullopt));  // no app known
    fake.await(control.restartApp("com.example.app; reboot"));
    fake.await(control.resetPermissions());
    fake.await(control.clearAppData());
    EXPECT_EQ(commandCount(), mark);

    fake.await(control.restartApp("com.example.other"));
    EXPECT_EQ(fake.phone.state().at("apps/stopped"), "com.example.other");
    EXPECT_EQ(fake.phone.state().at("apps/launched"), "com.example.other");

    fake.phone.setState("apps/activities", kResumedApp);
    fake.await(control.refreshForegroundApp());
    fake.phone.setState("apps/dump.com.example.app",
                        "  runtime permissions:\n"
                        "    android.permission.RECORD_AUDIO: granted=false, flags=[ USER_SET ]\n"
                        "    android.permission.CAMERA: granted=true, flags=[ USER_SET ]\n");
    fake.await(control.resetPermissions());
    EXPECT_EQ(fake.phone.state().at("apps/revoked"), "com.example.app android.permission.CAMERA\n");
    EXPECT_EQ(fake.phone.state().at("apps/launched"), "com.example.app");

    // Nothing granted: nothing revoked, and the app still starts afresh.
    fake.phone.setState("apps/dump.com.example.app", "  runtime permissions:\n");
    fake.phone.setState("apps/launched", "");
    mark = commandCount();
    fake.await(control.resetPermissions());
    EXPECT_EQ(fake.phone.state().at("apps/launched"), "com.example.app");
    const auto lines = fake.device.shellCommands();
    EXPECT_TRUE(std::none_of(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end(),
                             [](const std::string& line) { return line.find("pm revoke") != std::string::npos; }));

    fake.await(control.clearAppData());
    EXPECT_EQ(fake.phone.state().at("apps/cleared"), "com.example.app");
}

TEST_F(AndroidAppControlTest, InstallAndLogsNeedAPhoneAndAPackageName) {
    EXPECT_EQ(fake.await(control.installApp("/tmp/app.apk")), "Connect an Android phone first.");
    EXPECT_EQ(control.appLogs("com.example.app", {}), nullptr);

    active = phone();
    EXPECT_EQ(control.appLogs("com.example.app; reboot", {}), nullptr);
    const auto logs = control.appLogs("com.example.app", {});
    ASSERT_NE(logs, nullptr);
    const std::string line = "logcat -v time -T 200 --pid=$(pidof -s 'com.example.app')";
    EXPECT_TRUE(fake.main.runUntil([&] {
        const auto lines = fake.device.shellCommands();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }));

    const auto message = fake.await(control.installApp("/nonexistent/missing.apk"));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(message.starts_with("Installed"));
}

TEST_F(AndroidAppControlTest, RestoringTheBatteryLeavesTheRadiosAsTheyAre) {
    fake.await(demo.changeOverrides(lowBatteryWithoutData));
    EXPECT_TRUE(fake.phone.state().contains("battery"));
    fake.await(control.restoreBattery());
    EXPECT_FALSE(fake.phone.state().contains("battery"));
    EXPECT_EQ(fake.phone.state().at("settings/global/mobile_data"), "0");
}

}  // namespace
}  // namespace mirovan
