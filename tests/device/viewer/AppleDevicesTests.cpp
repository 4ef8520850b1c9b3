/*
 * Drives a whole device viewer model over fakes of simulators, iPhone Mirroring and cabled
 * iPhones. A test sets what the fakes answer, asks the model to connect, lets settle run the
 * executor until the awaited state is there, and then reads the model's values and the fakes'
 * logs. The fakes are shared with the model, so their answers can change in the middle of a
 * connection. Delays pass on the manual executor's clock, which lets the tests pin down polling
 * intervals and timeouts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "services/AnalyticsService.h"
#include "device/viewer/RecordingAnalytics.h"
#include "device/apple/AppleDevicePlatform.h"
#include "device/apple/FakeAppleDesktop.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/FakeApplePlatforms.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "device/viewer/LivePhoneFeed.h"
#include "media/recording/RecordingSink.h"
#include "media/recording/RecordingTestSupport.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using State = DeviceViewerModel::State;
namespace fs = std::filesystem;

constexpr const char* kUDID = "8E2F3C4D-0000-4000-8000-00000000000A";

// A still picture with rows packed tightly at four bytes a pixel: 118 × 256 gives 472 bytes a row
// and 120,832 in all. Locking hands out the vector's own memory, so the pointer is good only while
// the surface lives and unlocking has nothing to release.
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
        // Answers are keyed by the full command line. This one is set before any model exists and
        // gives a connected simulator its dark appearance.
        m_simctl->answers[std::string("simctl ui ") + kUDID + " appearance"] = "dark\n";
        m_analytics.start();
    }
    // The model goes before the services it was given, whatever the order of the members below.
    ~AppleDevicesTests() override { m_model.reset(); }

    // Without the fakes the model gets a null Apple platform, as on a computer that supports none
    // of these devices. The adb factory throws, so no test can reach a real phone. A second call
    // destroys the earlier model, and references to it with it.
    DeviceViewerModel& makeModel(bool withFakes = true) {
        m_model = std::make_unique<DeviceViewerModel>(DeviceViewerModel::Services{
            m_main, m_settings, m_analytics, []() -> ADBClient { throw std::runtime_error("no adb here"); },
            m_folder / "usb", withFakes ? m_desktop.platform() : nullptr});
        return *m_model;
    }
    // Switches between running queued work and moving the clock on by 50 ms, so the limit counts
    // executor time: the default 10 s is about 200 steps. A result can therefore be noticed up to
    // one step late. With a condition that is never true it simply lets the time pass.
    bool settle(const std::function<bool()>& done, Seconds limit = 10s) {
        for (Seconds passed{0}; passed < limit; passed += Seconds(0.05)) {
            if (m_main.runUntil(done, 20ms))
                return true;
            m_main.advance(Seconds(0.05));
        }
        // Work that came due in the last step still gets its chance.
        return m_main.runUntil(done, 20ms);
    }
    // A booted simulator streaming pictures of `width` × `height`.
    DeviceViewerModel& streamingSimulator(int width, int height) {
        DeviceViewerModel& viewer = makeModel();
        viewer.connectSimulator(simulator(true));
        // The screen callbacks are used only once the stream is up. EXPECT stands here because
        // ASSERT needs a function that returns void.
        EXPECT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
        m_screens->callbacks.surfacesChanged(std::make_shared<FakeSurface>(width, height));
        // Waiting for the size matters to the touch tests, whose points are divided by it.
        EXPECT_TRUE(settle([&] { return viewer.videoSize.get() == Size{double(width), double(height)}; }));
        return viewer;
    }
    std::vector<HIDMessage> hidMessages() {
        // A full second lets key events that are sent with a delay arrive before the log is read.
        m_main.advance(Seconds(1));
        m_main.runUntilIdle();
        std::vector<HIDMessage> out;
        // Reads the newest HID connection, so a simulator must have been connected. The log is not
        // cleared: each call returns everything delivered so far, and a caller that wants only new
        // messages has to cut off the old ones.
        for (const auto& delivery : m_hid->made.back()->delivered)
            out.push_back(delivery.message);
        return out;
    }
    SimulatorDevice simulator(bool booted) {
        // Every call adds a booted device to the fake set, whatever the argument says. The flag
        // goes only into the returned description, so passing false makes the viewer take the boot
        // path for a device that is ready at once.
        m_frameworks->set->list->push_back(
            test::fakeSimulator(kUDID, "iPhone 16", "iPhone-16", "iOS-18-2", "Booted"));
        return SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, booted};
    }

    // The order has to hold: the desktop is built from the executor and the folder, the analytics
    // from the settings and the recorder, and the shared pointers are taken out of the desktop.
    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    InMemorySettingsStore m_settings;
    testing::RecordingAnalytics m_recorded;
    AnalyticsService m_analytics{m_settings, &m_recorded};
    test::FakeAppleDesktop m_desktop{m_main, m_folder.path()};
    std::shared_ptr<test::FakeFrameworks> m_frameworks = m_desktop.frameworks;
    std::shared_ptr<test::FakeScreenFramework> m_screens = m_desktop.screens;
    std::shared_ptr<test::FakeHIDService> m_hid = m_desktop.hid;
    std::shared_ptr<test::FakeMirroringPlatform> m_mirroring = m_desktop.mirroring;
    std::shared_ptr<test::FakeCabledPlatform> m_cabled = m_desktop.cabled;
    std::shared_ptr<test::FakeSimctl> m_simctl = m_desktop.simctl;
    std::unique_ptr<DeviceViewerModel> m_model;
};

TEST_F(AppleDevicesTests, OnThisSystemEveryAppleKindIsUnavailable) {
    DeviceViewerModel& viewer = makeModel(false);
    // Both kinds go through the same steps: searching straight after the call, failed once the
    // queue has run. The second round also shows that a failed stage can start a new search.
    for (const auto& connect : std::vector<std::function<void()>>{
             [&] {
                 viewer.connectSimulator(SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, true});
             },
             [&] { viewer.connectIPhone(); }}) {
        connect();
        EXPECT_EQ(viewer.state.get().kind(), State::Kind::searching);
        ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
        EXPECT_EQ(viewer.state.get().text(), "This kind of device cannot be shown on this computer.");
        EXPECT_FALSE(viewer.isShowingIPhone.get());
    }
    EXPECT_FALSE(viewer.apple().iPhoneRequest());

    // Mirroring, which the picker offers always, leaves the stage as it was.
    const State before = viewer.state.get();
    viewer.connectMirroring();
    // The condition never holds, so a second passes in which a late change of state would show.
    settle([] { return false; }, 1s);
    EXPECT_EQ(viewer.state.get(), before);
    EXPECT_FALSE(viewer.isMirroringIPhone.get());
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
    EXPECT_EQ(viewer.apple().connectedSimulatorID.get(), kUDID);
    EXPECT_TRUE(viewer.isShowingIPhone.get());
    EXPECT_FALSE(viewer.isMirroringIPhone.get());
    EXPECT_EQ(viewer.deviceModel.get(), "iPhone 16");
    EXPECT_EQ(viewer.apple().simulatorAppearance.get(), DeviceAppearance::dark);
    EXPECT_EQ(viewer.apple().simulators.get().size(), 1u);
    EXPECT_EQ(viewer.apple().apps().simulatorApps.get().size(), 1u);
    // The text size found at connection is kept, because stopping the simulator has to put it
    // back.
    EXPECT_EQ(viewer.apple().settings().originals().contentSize, "large");
    const std::vector<std::string> lines = m_simctl->lines();
    // Only the ends of the log are pinned: the boot wait comes first and the app list last, while
    // the commands between them may change order.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::string("simctl bootstatus ") + kUDID + " -b");
    EXPECT_EQ(lines.back(), std::string("simctl listapps ") + kUDID);
    EXPECT_EQ(m_recorded.events.back().first, "device_connected");

    // Frames reach the stage with their size.
    m_screens->callbacks.surfacesChanged(std::make_shared<FakeSurface>(118, 256));
    ASSERT_TRUE(settle([&] { return viewer.videoSize.get() == Size{118, 256}; }));

    // With the log emptied, what follows is the stop alone. The comparison fixes its order: the
    // text size goes back while the simulator still runs, then comes the shutdown.
    m_simctl->ran.clear();
    viewer.apple().stopSimulator();
    ASSERT_TRUE(settle([&] { return !viewer.apple().hasSimulator() && !viewer.isShowingIPhone.get(); }));
    // The stage can be empty before the shutdown command has run, so the log is awaited by itself.
    // The check for an empty log protects back().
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
    // The ID is set only for a simulator the viewer booted itself. This one was already running,
    // which is why the teardown below must not shut it down.
    EXPECT_FALSE(viewer.apple().launchedSimulatorID());
    viewer.apple().apps().selectApp("app.demo");

    // A hostile container answer deletes nothing.
    fs::create_directories(m_folder / "victim/Documents");
    std::ofstream(m_folder / "victim/Documents/precious") << "x";
    // The answer names the root of the file system as the app's container. Clearing must leave the
    // files alone and still go on to delete the app's defaults, which the command log shows.
    m_simctl->answers[std::string("simctl get_app_container ") + kUDID + " app.demo data"] = "/";
    bool cleared = false;
    // The lambda captures nothing on purpose: the closure is a temporary that is gone after this
    // statement, while the coroutine runs on. Parameters are kept in the coroutine's frame, and
    // the locals they refer to outlive the wait below.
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
    // The app selected earlier is forgotten together with the simulator.
    EXPECT_FALSE(viewer.foregroundPackage().get());
}

TEST_F(AppleDevicesTests, AFailedSimulatorStartSaysWhy) {
    DeviceViewerModel& viewer = makeModel();
    // Written out by hand, since simulator() would also add the device to the set.
    viewer.connectSimulator(SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, true});  // not in the set
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
    EXPECT_EQ(viewer.state.get().text(), "Boot an iOS Simulator in Xcode, then pick it again.");
    EXPECT_FALSE(viewer.apple().hasSimulator());
    EXPECT_FALSE(viewer.isShowingIPhone.get());
}

TEST_F(AppleDevicesTests, MirroringNeedsScreenRecording) {
    DeviceViewerModel& viewer = makeModel();
    m_mirroring->screenCapture = false;
    // The mirroring app is not running, so connecting opens it once even though the permission is
    // missing.
    m_mirroring->running = false;
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
    EXPECT_EQ(m_mirroring->opened, 1);
    EXPECT_EQ(viewer.state.get().text(),
              "Allow Screen Recording for Mirovan, then reopen it to show iPhone Mirroring.");
    // The user is sent to the Screen Recording pane with the guide, which does not look
    // again: the grant needs Mirovan reopened.
    EXPECT_EQ(m_mirroring->panes, std::vector<std::string>{
                                      "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"});
    EXPECT_EQ(m_mirroring->panel, MirroringPermission::screenRecording);
    // Three seconds would be enough for three looks of the Accessibility guide. The panel staying
    // up after the grant shows that this guide does not poll.
    m_mirroring->screenCapture = true;
    m_main.advance(Seconds(3));
    EXPECT_EQ(m_mirroring->panel, MirroringPermission::screenRecording);
    EXPECT_EQ(m_mirroring->activations, 0);
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_EQ(m_mirroring->panes.size(), 1u) << "trusted for Accessibility: no second guidance";
    EXPECT_EQ(viewer.state.get(), State::streaming("iPhone Mirroring"));
    EXPECT_TRUE(viewer.isMirroringIPhone.get());
    EXPECT_EQ(viewer.deviceModel.get(), "iPhone");
    EXPECT_EQ(m_recorded.events.back().second.at("kind"), AnalyticsValue(std::string("iphone_mirroring")));
    m_mirroring->windows.clear();
    viewer.connectMirroring();  // the window went away
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed; }));
    // The failed attempt has still ended the earlier stream, so no capture goes on behind the
    // error.
    EXPECT_TRUE(m_mirroring->stream->stopped);
    EXPECT_FALSE(viewer.isMirroringIPhone.get());
    EXPECT_EQ(viewer.state.get().text(),
              "Open iPhone Mirroring and unlock it, then try again. Mirovan also needs Screen Recording access.");
}

TEST_F(AppleDevicesTests, MirroringStreamsWithoutAccessibilityAndTheGuideLooksOnceASecond) {
    DeviceViewerModel& viewer = makeModel();
    // Accessibility is needed for input, not for the picture, so the stream starts and the guide
    // appears beside it.
    m_mirroring->trusted = false;
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_EQ(viewer.state.get(), State::streaming("iPhone Mirroring"));
    EXPECT_EQ(m_mirroring->panes, std::vector<std::string>{
                                      "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});
    EXPECT_EQ(m_mirroring->panel, MirroringPermission::accessibility);

    // The looks at 1 s and 2 s find no grant. It comes at 2.5 s, goes unnoticed at 2.9 s and is
    // found at 3 s, when the panel closes and Mirovan is activated.
    m_main.advance(Seconds(2.5));
    EXPECT_EQ(m_mirroring->panel, MirroringPermission::accessibility) << "not granted yet";
    m_mirroring->trusted = true;
    m_main.advance(Seconds(0.4));
    EXPECT_EQ(m_mirroring->activations, 0) << "the next look is at 3 s";
    m_main.advance(Seconds(0.1));
    EXPECT_FALSE(m_mirroring->panel);
    EXPECT_EQ(m_mirroring->activations, 1);
    // Five more looks would fit in here, and any of them would raise the count again.
    m_main.advance(Seconds(5));
    EXPECT_EQ(m_mirroring->activations, 1) << "the guide stopped looking";
    EXPECT_TRUE(viewer.state.get().isStreaming());
}

TEST_F(AppleDevicesTests, ACabledIPhoneFoundLaterStreamsViewOnlyWithItsNotice) {
    DeviceViewerModel& viewer = makeModel();
    m_cabled->devices = {{"p1", "iOS Device", "Ann's iPhone"}};
    // Lookups are 0.4 s apart and the first is immediate, so the sixth comes after 5 × 0.4 = 2 s.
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
    // Dismissing the notice stores that it was seen, which keeps it from appearing at a later
    // connection.
    EXPECT_TRUE(m_settings.boolValue("iphone.viewOnlyNoticeSeen", false));
    // Shown on request although it is already marked as seen. It stays for 8 s: still there at 7.9
    // s, gone at 8.1 s.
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
    // Thirteen lookups have twelve gaps of 0.4 s, which makes 4.8 s. The tolerance leaves room for
    // the 50 ms steps of settle.
    EXPECT_NEAR(std::chrono::duration<double>(m_main.now() - start).count(), 4.8, 0.1);
    m_cabled->cameraAccess = false;
    viewer.connectIPhone();
    // Without camera access the attempt fails before any lookup, so the count stays at 13. The
    // text is part of the condition because the stage had already failed once with another
    // message.
    ASSERT_TRUE(settle([&] { return viewer.state.get().kind() == State::Kind::failed && m_cabled->lookups == 13 &&
                                    viewer.state.get().text().starts_with("Allow Mirovan"); }));
}

TEST_F(AppleDevicesTests, ChoosingAnotherDeviceEndsTheCableSearchSilently) {
    DeviceViewerModel& viewer = makeModel();
    viewer.connectIPhone();
    // Two lookups prove that the search is under way before it is replaced.
    settle([&] { return m_cabled->lookups >= 2; });
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    const int lookups = m_cabled->lookups;
    // Six seconds outlast the whole 4.8 s search, so a leftover lookup or a late failure would
    // show up here.
    m_main.advance(6s);
    m_main.runUntilIdle();
    EXPECT_EQ(m_cabled->lookups, lookups);
    EXPECT_EQ(viewer.state.get(), State::streaming("iPhone Mirroring"));
}

TEST_F(AppleDevicesTests, ASimulatorTakesTouchesAndPinchesAtTheirUnitSquarePointAndItsOwnKeys) {
    // Pixels become fractions of the picture: (585, 1266) of 1170 × 2532 is (0.5, 0.5), and the
    // far corner is (1, 1).
    DeviceViewerModel& viewer = streamingSimulator(1170, 2532);
    EXPECT_TRUE(viewer.supportsPinch());
    // The second finger comes first and is only remembered. Nothing goes to the simulator until
    // the first finger lands, and then both points travel in one message.
    viewer.sendPinchFinger(AndroidTouchAction::down, 585, 1266);
    EXPECT_EQ(viewer.otherFingers.get(), (std::vector<Point>{{0.5, 0.5}}));
    viewer.sendTouch(AndroidTouchAction::down, 1170, 2532);
    viewer.sendPinchFinger(AndroidTouchAction::up, 585, 1266);  // the simulator waits for the first finger
    EXPECT_EQ(viewer.otherFingers.get().size(), 1u);
    viewer.sendTouch(AndroidTouchAction::up, 1170, 2532);
    EXPECT_TRUE(viewer.otherFingers.get().empty());
    const auto touches = hidMessages();
    // Four calls make two messages, because the second finger's own down and up send nothing. Its
    // point stays valid until the first finger lifts, so the up message carries it too.
    ASSERT_EQ(touches.size(), 2u);
    const auto& down = std::get<HIDTouchPayload>(touches[0].payload);
    const auto& up = std::get<HIDTouchPayload>(touches[1].payload);
    EXPECT_EQ(down.pointOne, (Point{1, 1}));
    EXPECT_EQ(down.pointTwo, (Point{0.5, 0.5}));
    EXPECT_EQ(down.eventType, 0u);
    EXPECT_EQ(up.eventType, 2u);
    EXPECT_EQ(up.pointTwo, (Point{0.5, 0.5}));

    const InputCapabilities capabilities = viewer.inputCapabilities();
    EXPECT_EQ(capabilities.control, ControlKind::simulator);
    EXPECT_TRUE(capabilities.canTap && capabilities.canType);
    EXPECT_EQ(capabilities.keys,
              (std::vector<PhoneKey>{PhoneKey::home, PhoneKey::recents, PhoneKey::enter, PhoneKey::delete_}));

    // The touches above are still in the log, so their number is noted and cut off below.
    const std::size_t before = m_hid->made.back()->delivered.size();
    viewer.pressKey(PhoneKey::back);  // nothing on a simulator
    viewer.pressKey(PhoneKey::recents);
    auto keys = hidMessages();
    keys.erase(keys.begin(), keys.begin() + long(before));
    int homeDowns = 0;
    for (const auto& message : keys)
        if (const auto* button = std::get_if<HIDButtonPayload>(&message.payload); button && button->state == 1)
            ++homeDowns;
    EXPECT_EQ(homeDowns, 2);  // the app switcher
    viewer.pressKey(PhoneKey::enter);
    viewer.pressKey(PhoneKey::delete_);
    // This list is not cut: no keyboard message was sent earlier, and the filter drops the touches
    // and buttons.
    auto strokes = hidMessages();
    std::vector<uint64_t> pressed;
    for (const auto& message : strokes)
        if (const auto* key = std::get_if<HIDKeyboardPayload>(&message.payload); key && key->state == 1)
            pressed.push_back(key->usageCode);
    // The usage codes for enter and delete, in the order they were pressed.
    EXPECT_EQ(pressed, (std::vector<uint64_t>{40, 42}));
}

TEST_F(AppleDevicesTests, ASimulatorOpensSystemAppsTooAndItsStatesGoToTheStatusBar) {
    // Set before connecting, because the app list is read as part of the connection.
    m_simctl->answers[std::string("simctl listapps ") + kUDID] =
        R"({ "com.apple.reminders" = { ApplicationType = System; CFBundleDisplayName = Reminders; };
             "app.demo" = { ApplicationType = User; CFBundleDisplayName = Demo; }; })";
    DeviceViewerModel& viewer = streamingSimulator(118, 256);
    std::optional<OpenedApp> opened;
    bool done = false;
    TaskHandle opening = spawn(m_main, [](DeviceViewerModel& model, std::optional<OpenedApp>& out, bool& finished) -> Task<void> {
        out = co_await model.openApp("reminders");
        finished = true;
    }(viewer, opened, done));
    ASSERT_TRUE(settle([&] { return done; }));
    EXPECT_EQ(opened, (OpenedApp{"com.apple.reminders", "Reminders"}));
    // An app opened by name becomes the one on screen, which later app commands use when no app is
    // named.
    EXPECT_EQ(viewer.foregroundPackage().get(), "com.apple.reminders");

    m_simctl->ran.clear();
    PhoneStates states;
    // One state differs from the defaults, yet the wish is sent as a whole: a single status_bar
    // command is expected.
    states.mobileData = false;
    bool applied = false;
    TaskHandle applying = spawn(m_main, [](DeviceViewerModel& model, PhoneStates wished, bool& finished) -> Task<void> {
        co_await model.setBatteryState(wished);
        finished = true;
    }(viewer, states, applied));
    ASSERT_TRUE(settle([&] { return applied; }));
    EXPECT_EQ(viewer.phoneStates().get(), states);
    const auto lines = m_simctl->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with(std::string("simctl status_bar ") + kUDID + " override")) << lines[0];
    EXPECT_NE(lines[0].find("--cellularMode notSupported"), std::string::npos) << lines[0];
}

TEST_F(AppleDevicesTests, RetryingReconnectsTheSimulatorAndLeavingItRefreshesTheList) {
    DeviceViewerModel& viewer = streamingSimulator(118, 256);
    EXPECT_EQ(viewer.apple().connectedSimulatorID.get(), kUDID);
    viewer.retryConnection();
    // The search shows at once, before the executor runs, so the wait below cannot be met by the
    // old stream.
    EXPECT_EQ(viewer.state.get().kind(), State::Kind::searching);
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_EQ(viewer.apple().connectedSimulatorID.get(), kUDID);

    // Emptied before the stop, so the list in the model can become empty only if leaving the
    // simulator reads the devices again.
    m_frameworks->set->list->clear();  // the device went away meanwhile
    viewer.apple().stopSimulator();
    ASSERT_TRUE(settle([&] { return !viewer.apple().hasSimulator() && viewer.apple().simulators.get().empty(); }));
    EXPECT_FALSE(viewer.apple().connectedSimulatorID.get());
    EXPECT_FALSE(viewer.isShowingIPhone.get());
}

TEST_F(AppleDevicesTests, TheSimulatorsAreListedAtTheStart) {
    // Called for its side effect on the fake set, and before the model exists. No connection is
    // asked for, so the list has to come from the model's own start.
    simulator(true);
    DeviceViewerModel& viewer = makeModel();
    ASSERT_TRUE(settle([&] { return viewer.apple().simulators.get().size() == 1; }));
    EXPECT_EQ(viewer.apple().simulators.get()[0].id, kUDID);
}

TEST_F(AppleDevicesTests, ACabledIPhoneTakesNoTouchAndSaysSoOnceAtItsFirstTouchDown) {
    m_settings.setBool("iphone.viewOnlyNoticeSeen", true);  // not shown at connection
    m_cabled->devices = {{"p1", "iOS Device", "Ann's iPhone"}};
    DeviceViewerModel& viewer = makeModel();
    viewer.connectIPhone();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    EXPECT_FALSE(viewer.apple().showsViewOnlyNotice.get());
    EXPECT_EQ(viewer.inputCapabilities().control, ControlKind::iPhoneViewOnly);
    EXPECT_FALSE(viewer.supportsPinch());
    // Moves do not raise the notice; only a touch down does.
    viewer.sendTouch(AndroidTouchAction::move, 10, 10);
    EXPECT_FALSE(viewer.apple().showsViewOnlyNotice.get());
    viewer.sendTouch(AndroidTouchAction::down, 10, 10);
    EXPECT_TRUE(viewer.apple().showsViewOnlyNotice.get());
    // Nine seconds outlast the 8 s for which the notice stays up.
    m_main.advance(Seconds(9));
    m_main.runUntilIdle();
    EXPECT_FALSE(viewer.apple().showsViewOnlyNotice.get());
    viewer.sendTouch(AndroidTouchAction::down, 10, 10);
    EXPECT_FALSE(viewer.apple().showsViewOnlyNotice.get());  // once only

    // The held capture keeps the stage from the automatic Android start; a retry asks for
    // the iPhone again.
    viewer.startConnection();
    viewer.retryConnection();
    EXPECT_TRUE(viewer.apple().iPhoneRequest());
    // The request stays open while the iPhone is looked for and is cleared once it streams, so
    // both are awaited.
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming() && !viewer.apple().iPhoneRequest(); }));
    EXPECT_EQ(viewer.state.get(), State::streaming("Ann's iPhone"));
}

TEST_F(AppleDevicesTests, MirroringTakesPointsKeysWithCommandAndOpensAppsThroughSearch) {
    DeviceViewerModel& viewer = makeModel();
    m_mirroring->trusted = false;
    viewer.connectMirroring();
    ASSERT_TRUE(settle([&] { return viewer.state.get().isStreaming(); }));
    // Until Accessibility is granted the picture can be seen but not controlled: no tapping, no
    // typing, no keys.
    EXPECT_EQ(viewer.inputCapabilities(), (InputCapabilities{ControlKind::mirroring, false, false, {}, false}));
    m_mirroring->trusted = true;  // a grant takes effect at once
    EXPECT_EQ(viewer.inputCapabilities().keys,
              (std::vector<PhoneKey>{PhoneKey::home, PhoneKey::recents, PhoneKey::spotlight, PhoneKey::enter,
                                     PhoneKey::delete_}));
    EXPECT_FALSE(viewer.supportsPinch());

    viewer.pressKey(PhoneKey::home);
    viewer.pressKey(PhoneKey::back);
    viewer.pressKey(PhoneKey::delete_);
    using Key = std::tuple<int32_t, uint16_t, bool, uint64_t, std::u16string>;
    // Home is one key with the Command flag, pressed and released. Back has no counterpart here
    // and adds nothing, and delete goes out without a flag. Hence four events for three calls.
    EXPECT_EQ(m_mirroring->keys, (std::vector<Key>{{42, 18, true, commandKeyFlag, u""},
                                                   {42, 18, false, commandKeyFlag, u""},
                                                   {42, 51, true, 0, u""},
                                                   {42, 51, false, 0, u""}}));
    m_mirroring->keys.clear();

    std::optional<OpenedApp> opened;
    bool done = false;
    const SteadyTime start = m_main.now();
    TaskHandle opening = spawn(m_main, [](DeviceViewerModel& model, std::optional<OpenedApp>& out, bool& finished) -> Task<void> {
        out = co_await model.openApp("No Such App");
        finished = true;
    }(viewer, opened, done));
    ASSERT_TRUE(settle([&] { return done; }));
    // Mirroring gives the requested name back as both ID and title, even for an app that does not
    // exist.
    EXPECT_EQ(opened, (OpenedApp{"No Such App", "No Such App"}));
    // The steps of the search are spaced out, so opening takes at least 1.2 s of executor time.
    EXPECT_GE(m_main.now() - start, std::chrono::milliseconds(1200));
    // Three strokes of two events each: the search shortcut, the typed text, Return. The presses
    // are at the even places, which are the ones read below.
    ASSERT_EQ(m_mirroring->keys.size(), 6u);
    EXPECT_EQ(std::get<1>(m_mirroring->keys[0]), 20);  // Command-3 opens the search
    EXPECT_EQ(std::get<3>(m_mirroring->keys[0]), commandKeyFlag);
    EXPECT_EQ(std::get<4>(m_mirroring->keys[2]), u"No Such App");
    EXPECT_EQ(std::get<1>(m_mirroring->keys[4]), 36);  // then Return

    // A touch reaches the window as a posted mouse event.
    viewer.sendTouch(AndroidTouchAction::down, 10, 10);
    ASSERT_EQ(m_mirroring->mice.size(), 1u);
    EXPECT_EQ(std::get<1>(m_mirroring->mice[0]), PostedMouseEvent::leftDown);
}

TEST_F(AppleDevicesTests, ARecordingOfASimulatorKeepsItsDecodedPictures) {
    DeviceViewerModel& viewer = streamingSimulator(118, 256);
    LivePhoneFeed& feed = viewer.phoneFeed();
    EXPECT_FALSE(feed.givesPackets());  // a simulator gives pictures, not a stream
    EXPECT_TRUE(feed.facts().isIPhone);
    fs::create_directories(m_folder / "recording");
    // The sink reads this clock by reference, apart from the executor's, so the test decides the
    // time of each picture.
    double now = 100;
    RecordingSink sink(ConfinedPath(m_folder.path(), "recording"), feed.givesPackets(), [&] { return now; });
    // The handler refers to the local sink, so the feed has to be detached before the sink goes
    // away.
    feed.attach(PhoneFeedHandlers{
        [&](const VideoFrameRef& frame, double seconds) { sink.appendVideo(frame, seconds); }, {}, {}});
    // Starting from the last frame gives the recording a picture even before a new one arrives.
    sink.begin(feed.lastFrame());
    for (int frame = 0; frame < 5; ++frame) {
        // Five steps of 0.2 s take the clock from 100 to 101. The queue is run after each picture,
        // so it is delivered before the clock moves on.
        now += 0.2;
        m_screens->callbacks.surfacesChanged(std::make_shared<FakeSurface>(118, 256));
        m_main.runUntilIdle();
    }
    // Detached before stopping, so no picture can reach a sink that is already closing its video.
    feed.attach(std::nullopt);
    const double end = sink.stop();
    const auto segments = test::awaitCompletion(m_main, sink.finishVideo(end));
    // The picture size never changes, and the recording comes out as a single segment.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].width, 118);
    EXPECT_EQ(segments[0].height, 256);
    EXPECT_GT(fs::file_size(m_folder / "recording" / segments[0].file), 0u);
}

}  // namespace
}  // namespace mirovan
