/*
 * Feeds a frame rate label from a hub whose clock is a plain variable, and checks the shown count
 * as that clock moves, without waiting in real time.
 */
#include <gtest/gtest.h>

#include "fakes/TestApplication.h"
#include "stage/window/FrameRateLabel.h"
#include "video/VideoFrameHub.h"

namespace mirovan {
namespace {

TEST(FrameRateLabel, CountsTheFramesOfTheLastSecondOnly) {
    apptest::ensureApplication();
    double now = 100;
    VideoFrameHub hub([&now] { return now; });
    FrameRateLabel label(hub);
    EXPECT_EQ(label.text(), "0 fps");
    const auto frame = std::make_shared<VideoFrame>(2, 2, 8, std::vector<uint8_t>(16, 0));
    for (int i = 0; i < 30; ++i) {
        now = 100 + i / 30.0;
        hub.publish(frame, i);
    }
    // Just past the last frame, the first one, stamped 100, is about 0.977 s old, so all 30 still
    // count.
    now = 100 + 29 / 30.0 + 0.01;
    label.refresh();
    EXPECT_EQ(label.text(), "30 fps");
    // A frame stamped exactly one second before is no longer counted.
    now = 101;
    label.refresh();
    EXPECT_EQ(label.text(), "29 fps");
    now = 103;
    label.refresh();
    EXPECT_EQ(label.text(), "0 fps");
}

}  // namespace
}  // namespace mirovan
