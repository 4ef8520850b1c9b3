/*
 * Checks how a viewer without a phone finds one, first through the whole model and then with the
 * waiting part alone. In the second setup the fixture plays the device list and the connection:
 * each refresh publishes the next prepared list, and a connect is only counted. The tests move the
 * clock around the two-second poll and compare the numbers of refreshes and connects.
 */
#include <gtest/gtest.h>

#include "device/viewer/DeviceViewerCoreFixture.h"
#include "device/viewer/DeviceViewerFixture.h"
#include "device/viewer/DeviceWaiting.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace mirovan::viewertest;
using namespace std::chrono_literals;
using Kind = DeviceViewerModel::State::Kind;

namespace {

class DeviceWaitingTests : public DeviceViewerFixture {};

TEST_F(DeviceWaitingTests, WithoutAPhoneItWaitsAndPicksUpAConnectedOneWithinAPoll) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return viewer.state.get().kind() == Kind::waiting; }));
    // The list holds changes only, so the idle state the model starts in is missing.
    EXPECT_EQ(states, (std::vector<DeviceViewerModel::State>{DeviceViewerModel::State::searching(),
                                                             DeviceViewerModel::State::waiting()}));

    ASSERT_TRUE(server.connect(phone.device.serial()));
    // The phone was connected after the first search, so it takes a poll, due after two seconds,
    // to find it.
    main.advance(Seconds(2));
    ASSERT_TRUE(waitFor([&] { return streaming(); }));
    EXPECT_EQ(viewer.state.get().text(), "Fake Phone");
}

}  // namespace

namespace {

// The waiting part alone, over a core whose device lists the test hands out.
struct WaitingFixture : CoreFixture {
    static Task<void> listNext(WaitingFixture& fixture) {
        ++fixture.refreshes;
        // Once the prepared lists are used up, a refresh still counts but leaves the published
        // devices as they were.
        if (!fixture.lists.empty()) {
            fixture.devices = fixture.lists.front();
            fixture.lists.erase(fixture.lists.begin());
        }
        co_return;
    }

    Published<std::vector<AndroidDevice>> devices;
    std::vector<std::vector<AndroidDevice>> lists;
    int refreshes = 0;
    int connects = 0;
    // Declared last, since it is built from the core and the device list, and its callbacks use
    // the other members.
    DeviceWaiting waiting{{.core = core,
                           .devices = devices,
                           .refreshDevices = [this] { return listNext(*this); },
                           .startConnection = [this] { ++connects; }}};
};

AndroidDevice phone(std::string serial, AndroidDevice::State state, bool isTV = false) {
    AndroidDevice device;
    device.serial = std::move(serial);
    device.state = state;
    device.isTV = isTV;
    return device;
}

TEST(DeviceWaiting, ConnectsOnlyToAUsablePhoneAndOnlyWhileTheViewerWaits) {
    WaitingFixture fixture;
    // The connect callback does not change this state, so the viewer still counts as waiting after
    // a connect. That the polling ends then is the waiting part's own doing.
    fixture.state = DeviceViewerState::waiting();
    // One list per poll. The second puts an offline phone before the usable one, so the search has
    // to go past the first entry.
    fixture.lists = {{phone("A", AndroidDevice::State::unauthorized), phone("TV", AndroidDevice::State::device, true)},
                     {phone("B", AndroidDevice::State::offline), phone("C", AndroidDevice::State::device)}};
    fixture.waiting.start();
    // Just short of two seconds nothing has been listed: the first look comes after a full
    // interval, not at the start.
    fixture.main.advance(Seconds(1.9));
    EXPECT_EQ(fixture.refreshes, 0);
    // An unauthorized phone and a TV are no phone to show.
    fixture.main.advance(Seconds(0.1));
    EXPECT_EQ(fixture.refreshes, 1);
    EXPECT_EQ(fixture.connects, 0);
    fixture.main.advance(Seconds(2));
    EXPECT_EQ(fixture.refreshes, 2);
    EXPECT_EQ(fixture.connects, 1);
    // Having connected, it looks no more.
    fixture.main.advance(Seconds(10));
    EXPECT_EQ(fixture.refreshes, 2);
    EXPECT_EQ(fixture.connects, 1);

    // A viewer that stopped waiting (a phone picked from the menu) lists nothing.
    fixture.lists = {{phone("D", AndroidDevice::State::device)}};
    fixture.waiting.start();
    // Changed after start but before the first poll, so the state has to be checked when the poll
    // is due. The listed phone is usable, and only the state keeps it from being connected.
    fixture.state = DeviceViewerState::searching();
    fixture.main.advance(Seconds(10));
    EXPECT_EQ(fixture.refreshes, 2);
    EXPECT_EQ(fixture.connects, 1);
}

}  // namespace
