/*
 * Checks how the wishes for a simulator become simctl commands, and how its own settings come back
 * afterwards. The first test covers the pure function that turns wishes into status bar arguments.
 * The others run the control against a fake simctl: prepare reads the originals and applies the
 * wishes, later calls change single things, and restore undoes only what is remembered. The
 * originals therefore have to be read before anything is set.
 */
#include <gtest/gtest.h>

#include "device/apple/AppleTestSupport.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/viewer/SimulatorSettingsControl.h"

namespace mirovan {
namespace {

using Args = std::vector<std::string>;

TEST(SimulatorStatusBar, FollowsTheWishesNetworksAndBattery) {
    // One fixed moment goes to both the function and the expected time text, so the two cannot
    // fall into different minutes.
    const auto now = std::chrono::system_clock::from_time_t(1784154600);
    struct Case {
        bool clean;
        bool wifi;
        bool mobile;
        PhoneBattery battery;
        Args tail;  // after the time and operator arguments of a clean bar
    };
    const Args wifiShown{"--dataNetwork", "wifi", "--wifiMode", "active", "--wifiBars", "3"};
    const Args wifiHidden{"--dataNetwork", "hide", "--wifiMode", "failed", "--wifiBars", "0"};
    const Args cellular{"--cellularMode", "active", "--cellularBars", "4"};
    const Args noCellular{"--cellularMode", "notSupported"};
    const Args full{"--batteryState", "discharging", "--batteryLevel", "100"};
    const auto join = [](std::initializer_list<Args> parts) {
        Args out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    // With both networks on and no clean bar, no network arguments are given. As soon as one is
    // off, both are spelled out, as in the third row, where mobile data is on but still listed. A
    // real battery is left alone unless the bar is clean, which shows it full.
    const Case cases[] = {
        {true, true, true, PhoneBattery::real, join({wifiShown, cellular, full})},
        {true, false, false, PhoneBattery::real, join({wifiHidden, noCellular, full})},
        {false, false, true, PhoneBattery::real, join({wifiHidden, cellular})},
        {false, true, false, PhoneBattery::low, join({wifiShown, noCellular, {"--batteryState", "discharging", "--batteryLevel", "15"}})},
        {false, true, true, PhoneBattery::charging, {"--batteryState", "charging", "--batteryLevel", "64"}},
        {false, true, true, PhoneBattery::real, {}},
    };
    for (const Case& c : cases) {
        SimulatorWishes wishes;
        wishes.cleanStatusBar = c.clean;
        // PhoneStates takes mobile data before Wi-Fi, the other way round from Case, so the two
        // must be swapped here.
        wishes.states = PhoneStates{c.battery, false, c.mobile, c.wifi};
        Args expected = c.tail;
        if (c.clean)
            expected.insert(expected.begin(), {"--time", Simctl::statusBarTime(wishes.clock, now), "--operatorName", ""});
        EXPECT_EQ(simulatorStatusBarOverride(wishes, now), expected) << c.clean << c.wifi << c.mobile;
    }
}

class SimulatorSettings : public ::testing::Test {
protected:
    std::vector<std::string> run() const { return m_simctl.lines(); }

    ManualExecutor m_main;
    test::FakeSimctl m_simctl;
    // The lambda asks for this at each use; resetting it is how a test takes the simulator away.
    std::optional<std::string> m_connected = "U1";
    SimulatorWishes m_wishes;
    SimulatorSettingsControl m_control{m_simctl, [this] { return m_connected; }, [this] { return m_wishes; }};
};

TEST_F(SimulatorSettings, RemembersAppliesAndPutsBack) {
    // The line break at the end is trimmed: the remembered size is "large", and restore passes
    // exactly that back.
    m_simctl.answers["simctl ui U1 content_size"] = "large\n";
    m_simctl.answers["simctl ui U1 increase_contrast"] = "disabled\n";
    m_wishes.tweaks.textSize = PhoneTextSize::largest;
    m_wishes.tweaks.increasesContrast = true;
    // A battery other than the real one is enough to override the status bar, which is why the
    // restore below has a bar to clear.
    m_wishes.states.battery = PhoneBattery::charging;
    test::finish(m_main, m_control.prepare("U1"));
    test::finish(m_main, m_control.setLocation(SimulatorCity::kyiv));
    EXPECT_EQ(m_control.originals(), (SimulatorOriginals{"large", "disabled", true, true}));
    EXPECT_EQ(m_control.simulatorLocation.get(), SimulatorCity::kyiv);
    // Forgets the commands of the set-up, so that only those of the restore are compared.
    m_simctl.ran.clear();
    m_connected.reset();  // the session is already gone at teardown
    // Restore works on the identifier it is given and does not ask for the connected simulator,
    // which is no longer there.
    test::finish(m_main, m_control.restore("U1"));
    EXPECT_EQ(run(), (std::vector<std::string>{"simctl status_bar U1 clear", "simctl ui U1 content_size large",
                                               "simctl ui U1 increase_contrast disabled", "simctl location U1 clear"}));
    EXPECT_EQ(m_control.originals(), SimulatorOriginals{});
    EXPECT_EQ(m_control.simulatorLocation.get(), SimulatorCity::none);
}

TEST_F(SimulatorSettings, UnknownOriginalsAreNeitherSetNorRestored) {
    m_simctl.answers["simctl ui U1 content_size"] = "unsupported";
    test::finish(m_main, m_control.prepare("U1"));
    // The contrast query has no answer and the size is unsupported, so neither is set. With
    // default wishes the bar is cleared, which does not count as overriding it.
    EXPECT_EQ(run(), (std::vector<std::string>{"simctl ui U1 content_size", "simctl ui U1 increase_contrast",
                                               "simctl status_bar U1 clear"}));
    EXPECT_FALSE(m_control.originals().overridesStatusBar);
    m_simctl.ran.clear();
    test::finish(m_main, m_control.restore("U1"));
    // No original value is known and no override was made, so there is nothing to put back and no
    // command is run.
    EXPECT_TRUE(run().empty());
}

TEST_F(SimulatorSettings, SystemTextSizeSetsTheRememberedOneAgain) {
    m_simctl.answers["simctl ui U1 content_size"] = "medium";
    m_simctl.answers["simctl ui U1 increase_contrast"] = "disabled";
    test::finish(m_main, m_control.prepare("U1"));
    m_simctl.ran.clear();
    test::finish(m_main, m_control.applyTweaks());
    // With default wishes the remembered values are written, so going back to the system's size
    // really undoes an earlier choice.
    EXPECT_EQ(run(), (std::vector<std::string>{"simctl ui U1 content_size medium",
                                               "simctl ui U1 increase_contrast disabled"}));
}

TEST_F(SimulatorSettings, WithoutASimulatorNothingChanges) {
    m_connected.reset();
    test::finish(m_main, m_control.setLocation(SimulatorCity::tokyo));
    test::finish(m_main, m_control.applyStatusBar());
    test::finish(m_main, m_control.applyTweaks());
    // The city is published only when there is a simulator to set it on, so it stays at none.
    EXPECT_EQ(m_control.simulatorLocation.get(), SimulatorCity::none);
    EXPECT_TRUE(run().empty());
}

}  // namespace
}  // namespace mirovan
