#include <gtest/gtest.h>

#include "device/android/MediaRelays.h"

using namespace mirovan;

TEST(VideoTap, ConvertsTimesAndFallsBackToTheHostClock) {
    VideoTap tap;
    tap.deliver(nullptr, 5);  // no handler: nothing happens
    std::vector<double> times;
    tap.setHandler([&](const VideoFrameRef&, double seconds) { times.push_back(seconds); });
    const double before = VideoTap::hostSeconds();
    tap.deliver(nullptr, 1500000);
    tap.deliver(nullptr, -1);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[0], 1.5);
    EXPECT_GE(times[1], before);
    tap.setHandler(nullptr);
    tap.deliver(nullptr, 0);
    EXPECT_EQ(times.size(), 2u);
}

TEST(AudioRelay, PassesChunksWhileAHandlerIsSet) {
    AudioRelay relay;
    std::vector<std::pair<size_t, double>> chunks;
    relay.deliver({1, 2}, 0);
    relay.setHandler([&](const std::vector<uint8_t>& bytes, double s) { chunks.emplace_back(bytes.size(), s); });
    relay.deliver({1, 2, 3, 4}, 2.5);
    EXPECT_EQ(chunks, (std::vector<std::pair<size_t, double>>{{4, 2.5}}));
}
