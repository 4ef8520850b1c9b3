#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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
    // The whole restore went to the phone in one adb call, demo mode first.
    const auto lines = fake.device.shellCommands();
    const auto restoreLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("(am broadcast -a com.android.systemui.demo -e command exit) & ");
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

Task<void> prepareWithLanguage(PhoneDemoPreparation& demo, AndroidTarget phone, bool& done) {
    Task<void> preparing = demo.prepare(std::move(phone));
    co_await std::move(preparing);
    Task<void> speaking = demo.changeOverrides(speakUkrainian);
    co_await std::move(speaking);
    done = true;
}

// Prepares the phone behind the adb server on `port` with every wish and an app
// language, tells `ready` once the guard is armed for all of it, and waits to be killed.
// Runs in a child process.
[[noreturn]] void prepareUntilKilled(uint16_t port, const std::string& serial, int ready) {
    ManualExecutor main;
    ThreadPool workers{2};
    InMemorySettingsStore settings;
    PhoneDemoPreparation demo(main, workers, settings);
    wishEverything(demo);
    bool done = false;
    const auto handle = spawn(main, prepareWithLanguage(demo, {testing::PrivateADBServer::clientFor(port), serial}, done));
    if (!main.runUntil([&] { return done; }, std::chrono::seconds(60)) || !demo.isGuardArmed())
        ::_exit(1);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(ready, &byte, 1);
    for (;;)
        ::pause();
}

TEST(PhoneDemoPreparationKill, AProgramKilledWhileTheGuardIsArmedLeavesThePhoneToRestoreItself) {
    // Forked before any thread of this test exists; the child hears where the phone is.
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        char where[256] = {};
        ssize_t length = 0;
        for (ssize_t got; (got = ::read(toChild[0], where + length, sizeof where - 1 - length)) > 0;)
            length += got;
        const std::string words(where, size_t(std::max<ssize_t>(length, 0)));
        const size_t space = words.find(' ');
        if (space == std::string::npos)
            ::_exit(1);
        prepareUntilKilled(uint16_t(std::stoi(words.substr(0, space))), words.substr(space + 1), fromChild[1]);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);

    ConnectedFakePhone fake;
    fake.phone.setState("props/debug.layout", "false");
    const auto before = phoneSettings(fake);
    const std::string where = std::to_string(fake.adb.port()) + " " + fake.device.serial();
    [[maybe_unused]] const auto written = ::write(toChild[1], where.data(), where.size());
    ::close(toChild[1]);
    char byte = 0;
    const bool ready = ::read(fromChild[0], &byte, 1) == 1;
    ::close(fromChild[0]);
    // The guard armed again for the language runs on the phone.
    const bool guarded = ready && fake.main.runUntil([&] { return guardsStarted(fake) == 2; });
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(ready);
    ASSERT_TRUE(guarded);
    EXPECT_NE(phoneSettings(fake), before);

    EXPECT_TRUE(fake.main.runUntil([&] { return phoneSettings(fake) == before; }));
}

}  // namespace
}  // namespace mirovan
