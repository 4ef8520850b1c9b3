#include <gtest/gtest.h>

#include "device/viewer/DeviceViewerFixture.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace mirovan::viewertest;
using namespace std::chrono_literals;
using Kind = DeviceViewerModel::State::Kind;

namespace {

class SessionRestartsTests : public DeviceViewerFixture {};

TEST_F(SessionRestartsTests, TwoQuickSoundChangesRestartTwiceInOrder) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());
    FakeADBDevice& device = phone.device;

    // Switched back while the first restart's server is still starting: the second
    // restart waits for it, then starts with the wish then in force.
    viewer.setWantsPhoneSound(true);
    ASSERT_TRUE(waitFor([&] { return serverStarts(device) == 2; }));
    viewer.setWantsPhoneSound(false);
    ASSERT_TRUE(waitFor([&] { return serverStarts(device) == 3 && streaming() && viewer.hasSession(); }));
    main.runUntil([&] { return false; }, 300ms);  // a late extra restart would show now
    const auto lines = serverLines(device);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("audio=true"), std::string::npos);
    EXPECT_NE(lines[2].find("audio=false"), std::string::npos);
    EXPECT_TRUE(streaming());

    // Two switches before either restart runs: both restarts use the wish in force.
    viewer.setWantsPhoneSound(true);
    viewer.setWantsPhoneSound(false);
    ASSERT_TRUE(waitFor([&] { return serverStarts(device) == 5 && streaming() && viewer.hasSession(); }));
    const auto later = serverLines(device);
    EXPECT_NE(later[3].find("audio=false"), std::string::npos);
    EXPECT_NE(later[4].find("audio=false"), std::string::npos);
}

TEST_F(SessionRestartsTests, ASoundChangeWhileWaitingRestartsNothing) {
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return viewer.state.get().kind() == Kind::waiting; }));
    viewer.setWantsPhoneSound(true);
    main.runUntilIdle();
    EXPECT_EQ(viewer.state.get().kind(), Kind::waiting);
    EXPECT_FALSE(viewer.hasSession());
}

}  // namespace
