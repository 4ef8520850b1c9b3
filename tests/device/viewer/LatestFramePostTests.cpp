/*
 * Offers frames from a decoder thread while the main executor stands still, then checks that a
 * single task publishes just the newest one and that a later offer is published again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "device/viewer/LatestFramePost.h"
#include "platform/core/ManualExecutor.h"

using namespace mirovan;

namespace {

// Two rows of four bytes a pixel, hence width * 8 bytes; the width serves as the frame's number.
VideoFrameRef frameOfWidth(int width) { return std::make_shared<VideoFrame>(width, 2, width * 4, std::vector<uint8_t>(width * 8)); }

TEST(LatestFramePost, ABusyMainThreadGetsOnlyTheNewestFrame) {
    ManualExecutor main;
    std::vector<std::pair<int, int64_t>> published;
    auto post = LatestFramePost::make(main, [&](VideoFrameRef frame, int64_t time) {
        published.emplace_back(frame->width(), time);
    });
    std::thread decoder([&] {
        for (int index = 1; index <= 30; ++index)
            post->offer(frameOfWidth(index), index * 1000);
    });
    // Main runs only after all 30 offers are in, so the outcome does not depend on thread timing.
    decoder.join();
    EXPECT_EQ(main.runUntilIdle(), 1u);
    EXPECT_EQ(published, (std::vector<std::pair<int, int64_t>>{{30, 30000}}));

    post->offer(frameOfWidth(31), 31000);
    main.runUntilIdle();
    EXPECT_EQ(published.back(), (std::pair<int, int64_t>{31, 31000}));
}

}  // namespace
