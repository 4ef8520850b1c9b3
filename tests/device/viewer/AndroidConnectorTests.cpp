#include <gtest/gtest.h>

#include "device/viewer/DeviceViewerFixture.h"
#include "fakes/FakePhoneShell.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace mirovan::viewertest;
using namespace std::chrono_literals;

namespace {

class AndroidConnectorTests : public DeviceViewerFixture {};

TEST_F(AndroidConnectorTests, ConnectsTheOnlyPhoneStreamsAndRemembersIt) {
    FakePhone phone(stream(portrait));
    FakeADBDevice& device = phone.device;
    ASSERT_TRUE(server.connect(device.serial()));
    DeviceViewerModel& viewer = makeModel();
    VideoFrameHub* const hub = &viewer.frameHub();

    viewer.startConnection();
    viewer.startConnection();  // one attempt only
    ASSERT_TRUE(waitFor([&] { return streaming() && viewer.androidAppearance.get(); }));
    ASSERT_TRUE(waitFor([&] { return hub->lastFrame().has_value(); }));

    const std::vector<DeviceViewerModel::State> expected{DeviceViewerModel::State::searching(),
                                                         DeviceViewerModel::State::connecting("Fake Phone"),
                                                         DeviceViewerModel::State::streaming("Fake Phone")};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(serverStarts(device), 1);
    EXPECT_EQ(viewer.deviceModel.get(), "Fake Phone");
    EXPECT_EQ(viewer.connectedSerial.get(), device.serial());
    EXPECT_EQ(viewer.videoSize.get(), (Size{64, 96}));
    EXPECT_EQ(viewer.displayRotation.get(), ScreenRotation::natural);
    EXPECT_EQ(viewer.androidAppearance.get(), DeviceAppearance::dark);
    EXPECT_EQ(hub->lastFrame()->frame->width(), 64);
    EXPECT_EQ(settings.stringValue("lastDevice.serial"), device.serial());
    EXPECT_EQ(settings.stringValue("lastDevice.model"), "Fake Phone");
    EXPECT_EQ(settings.doubleValue("lastDevice.width", 0), 64);
    EXPECT_EQ(settings.doubleValue("lastDevice.height", 0), 96);
    ASSERT_EQ(recorded.events.size(), 1u);
    EXPECT_EQ(recorded.events[0].first, "device_connected");
    EXPECT_EQ(std::get<std::string>(recorded.events[0].second.at("kind")), "android");
    EXPECT_EQ(std::get<std::string>(recorded.events[0].second.at("model")), "Fake_Phone");

    // Picking the phone that already streams changes nothing but the remembered serial.
    viewer.connectAndroid(viewer.devices.get().front());
    main.runUntilIdle();
    EXPECT_TRUE(streaming());
    EXPECT_EQ(serverStarts(device), 1);
}

// A viewer that goes while its connection attempt still waits (here for a rotation that
// fits the picture, on a main clock the test never moves) stops the session that attempt
// holds: otherwise the session lives on in the stranded attempt and, when the phone goes,
// reports to an executor that may be gone too.
TEST_F(AndroidConnectorTests, AViewerGoneMidAttemptStopsTheSessionItMade) {
    FakePhone phone(stream(portrait));
    phone.answers.setOrientation(1);  // a landscape reading for a portrait picture: retried
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    const auto rotationReads = [&] {
        const auto lines = phone.device.shellCommands();
        return std::count(lines.begin(), lines.end(), kOrientationQuery);
    };
    // The connection's read and the first of the settling reads.
    ASSERT_TRUE(waitFor([&] { return streaming() && rotationReads() >= 2; }));
    main.runUntilIdle();
    ASSERT_TRUE(phone.scrcpy.serverRunning());

    model.reset();
    EXPECT_TRUE(phone.scrcpy.waitUntilServerEnded(10s));
    // The stranded attempt unwinds without its model.
    main.runUntilIdle();
}

TEST_F(AndroidConnectorTests, TwoPhonesWithoutARememberedOneFailNoSoonerThanTheShowDelay) {
    FakeADBDevice first, second;
    PhoneAnswers firstAnswers(first), secondAnswers(second);
    ASSERT_TRUE(server.connect(first.serial()));
    ASSERT_TRUE(server.connect(second.serial()));
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return viewer.devices.get().size() == 2; }));
    main.runUntilIdle();
    main.advance(Seconds(0.85));
    EXPECT_EQ(viewer.state.get(), DeviceViewerModel::State::searching());
    main.advance(Seconds(0.1));
    EXPECT_EQ(viewer.state.get(),
              DeviceViewerModel::State::failed("Several devices are connected. Choose one from the device menu."));
}

TEST_F(AndroidConnectorTests, TwoPhonesConnectTheRememberedOne) {
    FakeADBDevice first, second;
    PhoneAnswers firstAnswers(first), secondAnswers(second);
    FakeScrcpyServer scrcpy(second, stream(portrait));
    ASSERT_TRUE(server.connect(first.serial()));
    ASSERT_TRUE(server.connect(second.serial()));
    settings.setString("lastDevice.serial", second.serial());
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return streaming(); }));
    EXPECT_EQ(viewer.connectedSerial.get(), second.serial());
    EXPECT_EQ(serverStarts(first), 0);
}

TEST_F(AndroidConnectorTests, AConnectPreparesThePhoneAndARestorePutsItsSettingsBack) {
    // A phone whose shell keeps its settings, so that they can be read back.
    FakePhoneShell shell;
    FakePhone phone(stream(portrait));
    phone.device.shellProtocolV2 = true;
    phone.device.phone = &shell;
    ASSERT_TRUE(server.connect(phone.device.serial()));
    const auto before = shell.state();

    DeviceViewerModel& viewer = makeModel();
    viewer.setWantsAnimationSpeed(AnimationSpeed::slow5x);
    viewer.setIsQuiet(true);
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return streaming(); }));
    const auto prepared = shell.state();
    EXPECT_EQ(prepared.at("settings/global/animator_duration_scale"), "5");
    EXPECT_EQ(prepared.at("settings/global/heads_up_notifications_enabled"), "0");
    EXPECT_EQ(viewer.connectedSerial.get(), phone.device.serial());

    bool restored = false;
    const auto restoring = spawn(main, finish(viewer.restoreDevice(), restored));
    ASSERT_TRUE(waitFor([&] { return restored; }));
    EXPECT_EQ(shell.state(), before);
    EXPECT_EQ(viewer.connectedSerial.get(), std::nullopt);
    EXPECT_EQ(viewer.phoneStates().get(), PhoneStates{});
}

}  // namespace
