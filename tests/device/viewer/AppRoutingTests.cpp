/*
 * Checks which half, Android or simulator, an app command goes to and which app it is aimed at.
 * The routing asks its callbacks when a command comes in, and the effect is read back as command
 * lines from the fake simctl. Tasks run on a manual executor, to their end, before those lines are
 * compared.
 */
#include <gtest/gtest.h>

#include "device/apple/FakeAppleDevices.h"
#include "device/apple/Simctl.h"
#include "device/viewer/AndroidAppControl.h"
#include "device/viewer/AppRouting.h"
#include "device/viewer/PhoneDemoPreparation.h"
#include "device/viewer/SimulatorAppControl.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

using namespace mirovan;

namespace {

constexpr const char* kUDID = "8E2F3C4D-0000-4000-8000-00000000000A";

// The routing over a real Android half without a phone and a simulator half over a fake
// simctl; whether a simulator is on the stage is the test's to say.
struct RoutingFixture {
    void run(Task<void> task) {
        const TaskHandle handle = spawn(main, std::move(task));
        // A failed ASSERT returns from this function only; the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(main.runUntil([&] { return handle.isDone(); }));
    }
    std::vector<std::string> launches() const {
        std::vector<std::string> lines;
        for (const auto& line : simctl.lines())
            if (line.starts_with("simctl launch"))
                lines.push_back(line);
        return lines;
    }
    // Joins the words of Simctl::launchArguments with single spaces, so the expectation follows
    // that function instead of a copied string.
    static std::string launchLine(const std::string& bundleID) {
        std::string line;
        for (const auto& word : Simctl::launchArguments(bundleID, "", kUDID))
            line += (line.empty() ? "" : " ") + word;
        return line;
    }

    // The order counts: later members take earlier ones in their constructors.
    ManualExecutor main;
    InMemorySettingsStore settings;
    PhoneDemoPreparation demo{main, main, settings};
    AndroidAppControl android{main, demo, [] { return std::optional<AndroidTarget>(); }};
    test::FakeSimctl simctl;
    // The simulator half works with the Android half's foreground package, so an app a test sets
    // there is the one the simulator restarts.
    SimulatorAppControl simulator{simctl,
                                  [] { return std::optional<std::string>(kUDID); },
                                  android.foregroundPackage(),
                                  android.appLanguage(),
                                  {}};
    bool simulatorShown = true;
    // The callbacks hold this, so the fixture must stay where it was built. They also let a test
    // change simulatorShown after construction.
    AppRouting routing{{.android = android,
                        .hasSimulator = [this] { return simulatorShown; },
                        .simulator = [this]() -> SimulatorAppControl& { return simulator; }}};
};

TEST(AppRouting, ASimulatorOnTheStageTakesTheNamedAppElseTheOneOnScreen) {
    struct Case {
        const char* name;
        bool simulatorShown;
        std::optional<std::string> onScreen;
        std::optional<std::string> named;
        std::vector<std::string> launched;
    };
    // A given name wins over the screen: the first row has app.front in front and expects only
    // app.named to launch.
    const std::vector<Case> cases{
        {"named", true, "app.front", "app.named", {RoutingFixture::launchLine("app.named")}},
        {"on screen", true, "app.front", std::nullopt, {RoutingFixture::launchLine("app.front")}},
        {"none known", true, std::nullopt, std::nullopt, {}},
        // The Android half, without a phone, does nothing; the simulator hears nothing.
        {"no simulator", false, "app.front", "app.named", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps earlier launches out of the comparison.
        RoutingFixture fixture;
        fixture.simulatorShown = c.simulatorShown;
        fixture.android.foregroundPackage() = c.onScreen;
        fixture.run(fixture.routing.restartApp(c.named));
        EXPECT_EQ(fixture.launches(), c.launched);
    }
}

TEST(AppRouting, APermissionResetOnTheSimulatorGoesToTheAppOnScreen) {
    RoutingFixture fixture;
    fixture.android.foregroundPackage() = "app.front";
    fixture.run(fixture.routing.resetPermissions(std::nullopt));
    const auto lines = fixture.simctl.lines();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("privacy"), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("app.front"), std::string::npos) << lines.front();
    // After the privacy command, the app is launched exactly once.
    EXPECT_EQ(fixture.launches(), std::vector<std::string>{RoutingFixture::launchLine("app.front")});
}

}  // namespace
