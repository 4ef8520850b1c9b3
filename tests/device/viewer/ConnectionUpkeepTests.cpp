/*
 * Checks what happens to a connection that is already up when the phone closes it, wakes from
 * sleep or turns. A viewer model runs against a fake phone whose shell answers and scrcpy script
 * are set by the test. Work that waits on the main clock is reached through advanceUntil, and the
 * outcome is read from the model's published values and from the shell commands the fake device
 * recorded.
 */
#include <gtest/gtest.h>

#include "device/viewer/DeviceViewerFixture.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace mirovan::viewertest;
using namespace std::chrono_literals;
using Kind = DeviceViewerModel::State::Kind;

namespace {

class ConnectionUpkeepTests : public DeviceViewerFixture {};

TEST_F(ConnectionUpkeepTests, APhoneThatGoesAwayShowsTheSessionsReasonAndIsStopped) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());

    phone.scrcpy.closeEverything();
    ASSERT_TRUE(waitFor([&] { return viewer.state.get().kind() == Kind::failed; }));
    EXPECT_EQ(viewer.state.get().text(), "The Android device closed the connection.");
    EXPECT_FALSE(viewer.activeConnection());
    EXPECT_FALSE(viewer.androidAppearance.get());
    // The failed state can show before the session is gone, so the ends of the session and of the
    // server each get their own wait.
    EXPECT_TRUE(waitFor([&] { return !viewer.hasSession(); }));
    EXPECT_TRUE(phone.scrcpy.waitUntilServerEnded(10s));
}

TEST_F(ConnectionUpkeepTests, APhoneWakingFromSleepRestartsTheSessionOnce) {
    FakePhone phone(stream(portrait));
    // The last value repeats, so a fifth and sixth query also read Awake. Only the third answer
    // follows an Asleep one, which makes exactly one waking.
    phone.answers.scriptWakefulness({"Awake", "Asleep", "Awake", "Awake"});
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());
    FakeADBDevice& device = phone.device;
    PhoneAnswers& answers = phone.answers;

    // Awake, then asleep: no restart.
    ASSERT_TRUE(advanceUntil([&] { return answers.wakeQueries() >= 2; }));
    // The one start counted is the server that streamFrom brought up.
    EXPECT_EQ(serverStarts(device), 1);
    // Awake again: one new server.
    ASSERT_TRUE(advanceUntil([&] { return serverStarts(device) == 2 && viewer.hasSession() && streaming(); }));
    // Awake after awake: nothing more.
    ASSERT_TRUE(advanceUntil([&] { return answers.wakeQueries() >= 6; }));
    // Runs whatever is still queued, so that a second restart would be in the count below.
    main.runUntilIdle();
    EXPECT_EQ(serverStarts(device), 2);
    EXPECT_TRUE(streaming());
}

TEST_F(ConnectionUpkeepTests, ATurnedPhoneGetsItsNewSizeAndRotation) {
    FakeScrcpyServer::Script script = stream(portrait);
    script.resizedStream = landscape;
    FakePhone phone(script);
    ASSERT_TRUE(server.connect(phone.device.serial()));
    phone.answers.setOrientation(1);  // read at connection too: corrected to the portrait shape
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    // The connection's own rotation read retries on virtual time.
    ASSERT_TRUE(advanceUntil([&] { return viewer.videoSize.get() == Size{96, 64}; }));
    EXPECT_EQ(viewer.displayRotation.get(), ScreenRotation::quarter);
    EXPECT_EQ(viewer.heldFrame.get(), nullptr);
}

TEST_F(ConnectionUpkeepTests, TwoQuickTurnsSettleOnTheLastSize) {
    FakeScrcpyServer::Script script = stream(portrait);
    script.resizedStream = landscape;
    script.secondResizedStream = H264TestStream::make(80, 48, 2);
    FakePhone phone(script);
    ASSERT_TRUE(server.connect(phone.device.serial()));
    phone.answers.setOrientation(1);
    DeviceViewerModel& viewer = makeModel();
    std::vector<Size> sizes;
    // Declared after the vector its callback fills, so it is destroyed before it.
    const Connection sizeWatch = viewer.videoSize.observe([&](const Size& size) { sizes.push_back(size); });
    viewer.startConnection();
    ASSERT_TRUE(advanceUntil([&] { return viewer.videoSize.get() == Size{80, 48}; }));
    // Everything still settling has its turn; the older size never lands after the newer.
    main.advance(Seconds(2));
    // The predicate is never true, so this runs main for the whole 200 ms and lets work from other
    // threads arrive, which advancing the virtual clock alone would not wait for.
    main.runUntil([] { return false; }, 200ms);
    main.runUntilIdle();
    EXPECT_EQ(viewer.videoSize.get(), (Size{80, 48}));
    // The last size announced is checked as well as the value held, because an observer follows
    // the announcements.
    EXPECT_EQ(sizes.back(), (Size{80, 48}));
    EXPECT_EQ(viewer.displayRotation.get(), ScreenRotation::quarter);
    EXPECT_EQ(viewer.heldFrame.get(), nullptr);
}

}  // namespace
