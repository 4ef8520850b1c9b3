#include <gtest/gtest.h>

#include <fstream>

#include "services/AnalyticsService.h"
#include "device/viewer/RecordingAnalytics.h"
#include "device/apple/AppleDevicePlatform.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/FakeApplePlatforms.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using State = DeviceViewerModel::State;
namespace fs = std::filesystem;

constexpr const char* kUDID = "8E2F3C4D-0000-4000-8000-00000000000A";

class FakeSurface final : public PixelSurface {
public:
    FakeSurface(int width, int height) : m_width(width), m_height(height), m_bytes(size_t(width) * height * 4, 0x7F) {}
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    uint32_t pixelFormat() const override { return bgra; }
    int bytesPerRow() const override { return m_width * 4; }
    const uint8_t* lockForReading() override { return m_bytes.data(); }
    void unlock() override {}

private:
    int m_width, m_height;
    std::vector<uint8_t> m_bytes;
};

// A device viewer without adb, over fakes of every Apple facility.
class AppleDevicesTests : public ::testing::Test {
protected:
    AppleDevicesTests() {
        std::ofstream(m_folder / "Info.plist")
            << "<plist><dict><key>CFBundleVersion</key><string>1200</string></dict></plist>";
        m_frameworks->set = std::make_shared<test::FakeDeviceSet>();
        m_frameworks->set->list.emplace();
        fs::create_directories(m_folder / "tmp");
        m_simctl->answers[std::string("simctl ui ") + kUDID + " appearance"] = "dark\n";
        m_analytics.start();
    }
    ~AppleDevicesTests() override { m_model.reset(); }

    DeviceViewerModel& makeModel(bool withFakes = true) {
        auto platform = std::make_shared<AppleDevicePlatform>();
        if (withFakes) {
            platform->frameworks = m_frameworks;
            platform->screens = m_screens;
            platform->hid = m_hid;
            platform->mirroring = m_mirroring;
            platform->cabled = m_cabled;
            platform->simctl = m_simctl;
            platform->temporaryFolder = m_folder / "tmp";
            platform->simulatorDevicesFolder = m_folder / "Devices";
            platform->simulatorTools = {m_folder / "no-xcode-select", m_folder / "Info.plist", m_folder / "Developer"};
        }
        m_model = std::make_unique<DeviceViewerModel>(DeviceViewerModel::Services{
            m_main, m_settings, m_analytics, []() -> ADBClient { throw std::runtime_error("no adb here"); },
            m_folder / "usb", withFakes ? platform : nullptr});
        return *m_model;
    }
    bool settle(const std::function<bool()>& done, Seconds limit = 10s) {
        for (Seconds passed{0}; passed < limit; passed += Seconds(0.05)) {
            if (m_main.runUntil(done, 20ms))
                return true;
            m_main.advance(Seconds(0.05));
        }
        return m_main.runUntil(done, 20ms);
    }
    SimulatorDevice simulator(bool booted) {
        m_frameworks->set->list->push_back(
            test::fakeSimulator(kUDID, "iPhone 16", "iPhone-16", "iOS-18-2", "Booted"));
        return SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, booted};
    }

    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    InMemorySettingsStore m_settings;
    testing::RecordingAnalytics m_recorded;
    AnalyticsService m_analytics{m_settings, &m_recorded};
    std::shared_ptr<test::FakeFrameworks> m_frameworks = std::make_shared<test::FakeFrameworks>();
    std::shared_ptr<test::FakeScreenFramework> m_screens = std::make_shared<test::FakeScreenFramework>();
    std::shared_ptr<test::FakeHIDService> m_hid = std::make_shared<test::FakeHIDService>(m_main);
    std::shared_ptr<test::FakeMirroringPlatform> m_mirroring = std::make_shared<test::FakeMirroringPlatform>();
    std::shared_ptr<test::FakeCabledPlatform> m_cabled = std::make_shared<test::FakeCabledPlatform>();
    std::shared_ptr<test::FakeSimctl> m_simctl = std::make_shared<test::FakeSimctl>();
    std::unique_ptr<DeviceViewerModel> m_model;
};

TEST_F(AppleDevicesTests, OnThisSystemEveryAppleKindIsUnavailable) {
    DeviceViewerModel& viewer = makeModel(false);
    for (const auto& connect : std::vector<std::function<void()>>{
             [&] { viewer.connectSimulator(SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, true}); },
             [&] { viewer.connectMirroring(); }, [&] { viewer.connectIPhone(); }}) {
        connect();
        EXPECT_EQ(viewer.state.get().kind(), State::Kind::searching);
        ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
        EXPECT_EQ(viewer.state.get().text(), "This kind of device cannot be shown on this computer.");
        EXPECT_FALSE(viewer.isShowingIPhone.get());
    }
    EXPECT_FALSE(viewer.apple().iPhoneRequest());
}

TEST_F(AppleDevicesTests, ASimulatorIsBootedShownPreparedAndShutDownAgain) {
    DeviceViewerModel& viewer = makeModel();
    m_simctl->answers[std::string("simctl ui ") + kUDID + " content_size"] = "large";
    m_simctl->answers[std::string("simctl listapps ") + kUDID] =
        R"({ "app.demo" = { ApplicationType = User; CFBundleDisplayName = Demo; }; })";
    viewer.connectSimulator(simulator(false));
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_EQ(viewer.state.get(), State::streaming("iPhone 16"));
    EXPECT_EQ(viewer.apple().launchedSimulatorID(), kUDID);
    EXPECT_EQ(viewer.apple().connectedSimulatorID(), kUDID);
    EXPECT_TRUE(viewer.isShowingIPhone.get());
    EXPECT_FALSE(viewer.isMirroringIPhone.get());
    EXPECT_EQ(viewer.deviceModel.get(), "iPhone 16");
    EXPECT_EQ(viewer.apple().simulatorAppearance.get(), DeviceAppearance::dark);
    EXPECT_EQ(viewer.apple().simulators.get().size(), 1u);
    EXPECT_EQ(viewer.apple().apps().simulatorApps.get().size(), 1u);
    EXPECT_EQ(viewer.apple().settings().originals().contentSize, "large");
    const std::vector<std::string> lines = m_simctl->lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::string("simctl bootstatus ") + kUDID + " -b");
    EXPECT_EQ(lines.back(), std::string("simctl listapps ") + kUDID);
    EXPECT_EQ(m_recorded.events.back().first, "device_connected");

    // Frames reach the stage with their size.
    m_screens->callbacks.surfacesChanged(std::make_shared<FakeSurface>(118, 256));
    ASSERT_TRUE(settle([&] { return viewer.videoSize.get() == Size{118, 256}; }));

    m_simctl->ran.clear();
    viewer.apple().stopSimulator();
    ASSERT_TRUE(settle([&] { return !viewer.apple().hasSimulator() && !viewer.isShowingIPhone.get(); }));
    ASSERT_TRUE(settle([&] { return !m_simctl->ran.empty() && m_simctl->lines().back().starts_with("simctl shutdown"); }));
    EXPECT_EQ(m_simctl->lines(), (std::vector<std::string>{std::string("simctl ui ") + kUDID + " content_size large",
                                                           std::string("simctl shutdown ") + kUDID}));
    EXPECT_TRUE(viewer.apple().apps().simulatorApps.get().empty());
    EXPECT_FALSE(viewer.apple().launchedSimulatorID());
}

TEST_F(AppleDevicesTests, ABootedSimulatorIsLeftRunningAndItsAppsAreRouted) {
    DeviceViewerModel& viewer = makeModel();
    viewer.connectSimulator(simulator(true));
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_FALSE(viewer.apple().launchedSimulatorID());
    viewer.apple().apps().selectApp("app.demo");

    // A hostile container answer deletes nothing.
    fs::create_directories(m_folder / "victim/Documents");
    std::ofstream(m_folder / "victim/Documents/precious") << "x";
    m_simctl->answers[std::string("simctl get_app_container ") + kUDID + " app.demo data"] = "/";
    bool cleared = false;
    TaskHandle clearing = spawn(m_main, [](DeviceViewerModel& model, bool& done) -> Task<void> {
        co_await model.clearAppData();
        done = true;
    }(viewer, cleared));
    ASSERT_TRUE(settle([&] { return cleared; }));
    EXPECT_TRUE(fs::exists(m_folder / "victim/Documents/precious"));
    const auto lines = m_simctl->lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("simctl spawn ") + kUDID + " defaults delete app.demo"),
              lines.end());

    m_simctl->ran.clear();
    bool left = false;
    TaskHandle leaving = spawn(m_main, [](DeviceViewerModel& model, bool& done) -> Task<void> {
        co_await model.tearDown();
        done = true;
    }(viewer, left));
    ASSERT_TRUE(settle([&] { return left; }));
    for (const auto& line : m_simctl->lines())
        EXPECT_FALSE(line.starts_with("simctl shutdown")) << line;
    EXPECT_FALSE(viewer.foregroundPackage().get());
}

TEST_F(AppleDevicesTests, AFailedSimulatorStartSaysWhy) {
    DeviceViewerModel& viewer = makeModel();
    viewer.connectSimulator(SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, true});  // not in the set
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
    EXPECT_EQ(viewer.state.get().text(), "Boot an iOS Simulator in Xcode, then pick it again.");
    EXPECT_FALSE(viewer.apple().hasSimulator());
    EXPECT_FALSE(viewer.isShowingIPhone.get());
}

TEST_F(AppleDevicesTests, MirroringNeedsScreenRecording) {
    DeviceViewerModel& viewer = makeModel();
    m_mirroring->screenCapture = false;
    m_mirroring->running = false;
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
    EXPECT_EQ(m_mirroring->opened, 1);
    EXPECT_EQ(viewer.state.get().text(),
              "Allow Screen Recording for Mirovan, then reopen it to show iPhone Mirroring.");
    m_mirroring->screenCapture = true;
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_EQ(viewer.state.get(), State::streaming("iPhone Mirroring"));
    EXPECT_TRUE(viewer.isMirroringIPhone.get());
    EXPECT_EQ(viewer.deviceModel.get(), "iPhone");
    EXPECT_EQ(m_recorded.events.back().second.at("kind"), AnalyticsValue(std::string("iphone_mirroring")));
    m_mirroring->windows.clear();
    viewer.connectMirroring();  // the window went away
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
    EXPECT_TRUE(m_mirroring->stream->stopped);
    EXPECT_FALSE(viewer.isMirroringIPhone.get());
    EXPECT_EQ(viewer.state.get().text(),
              "Open iPhone Mirroring and unlock it, then try again. Mirovan also needs Screen Recording access.");
}

TEST_F(AppleDevicesTests, ACabledIPhoneFoundLaterStreamsViewOnlyWithItsNotice) {
    DeviceViewerModel& viewer = makeModel();
    m_cabled->devices = {{"p1", "iOS Device", "Ann's iPhone"}};
    m_cabled->appearsAtLookup = 6;  // plugged in 2 s after the start
    viewer.connectIPhone();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_EQ(viewer.state.get(), State::streaming("Ann's iPhone"));
    EXPECT_TRUE(m_cabled->allowed);
    EXPECT_TRUE(viewer.isShowingIPhone.get());
    EXPECT_FALSE(viewer.isMirroringIPhone.get());
    EXPECT_TRUE(viewer.apple().showsViewOnlyNotice.get());
    EXPECT_FALSE(viewer.apple().iPhoneRequest());
    viewer.apple().dismissViewOnlyNotice();
    EXPECT_TRUE(m_settings.boolValue("iphone.viewOnlyNoticeSeen", false));
    viewer.apple().showViewOnlyNotice(true);
    m_main.advance(7900ms);
    EXPECT_TRUE(viewer.apple().showsViewOnlyNotice.get());
    m_main.advance(200ms);
    EXPECT_FALSE(viewer.apple().showsViewOnlyNotice.get());
}

TEST_F(AppleDevicesTests, NoCabledIPhoneAfterThirteenLookups) {
    DeviceViewerModel& viewer = makeModel();
    const SteadyTime start = m_main.now();
    viewer.connectIPhone();
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
    EXPECT_EQ(viewer.state.get().text(), "Connect an iPhone with a cable, unlock it and tap Trust.");
    EXPECT_EQ(m_cabled->lookups, 13);
    EXPECT_NEAR(std::chrono::duration<double>(m_main.now() - start).count(), 4.8, 0.1);
    m_cabled->cameraAccess = false;
    viewer.connectIPhone();
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed && m_cabled->lookups == 13 &&
                                    viewer.state.get().text().starts_with("Allow Mirovan"); }));
}

TEST_F(AppleDevicesTests, ChoosingAnotherDeviceEndsTheCableSearchSilently) {
    DeviceViewerModel& viewer = makeModel();
    viewer.connectIPhone();
    settle([&] { return m_cabled->lookups >= 2; });
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    const int lookups = m_cabled->lookups;
    m_main.advance(6s);
    m_main.runUntilIdle();
    EXPECT_EQ(m_cabled->lookups, lookups);
    EXPECT_EQ(viewer.state.get(), State::streaming("iPhone Mirroring"));
}

}  // namespace
}  // namespace mirovan
