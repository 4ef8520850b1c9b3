#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "video/VideoFrame.h"

using namespace mirovan;

// Pooled memory is handed out again without clearing; only the pixels are the next
// writer's to fill, so the padding after each row must come back zero whatever the
// frame before left there.
TEST(VideoFramePool, ARecycledFrameComesBackWithItsMemoryAndZeroPaddedRows) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{72, 5}, {1080, 2400}, {64, 3}}) {
        const uint8_t* memory = nullptr;
        {
            auto dirty = VideoFramePool::acquire(width, height);
            memory = dirty->data();
            std::memset(dirty->mutableData(), 0xCD, static_cast<size_t>(dirty->bytesPerRow()) * height);
        }
        const auto frame = VideoFramePool::acquire(width, height);
        EXPECT_EQ(frame->data(), memory) << width;
        EXPECT_EQ(frame->bytesPerRow() % 64, 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(frame->data()) % 64, 0u);
        for (int row = 0; row < height; ++row) {
            const uint8_t* end = frame->data() + static_cast<size_t>(row) * frame->bytesPerRow();
            for (int at = width * 4; at < frame->bytesPerRow(); ++at)
                ASSERT_EQ(end[at], 0) << width << " x " << height << ", row " << row << ", byte " << at;
        }
    }
}

// Frames are released wherever their last holder lets go, long after the session that
// made them may have ended; their memory stays for later frames up to the idle limit.
TEST(VideoFramePool, ReleasedMemoryIsKeptForLaterFramesUpToTheLimit) {
    constexpr int width = 1080, height = 2400;
    std::vector<std::shared_ptr<VideoFrame>> held{VideoFramePool::acquire(width, height)};
    const std::size_t frameBytes = static_cast<std::size_t>(held[0]->bytesPerRow()) * height;
    for (std::size_t bytes = frameBytes; bytes <= VideoFramePool::mostIdleBytes + frameBytes; bytes += frameBytes)
        held.push_back(VideoFramePool::acquire(width, height));
    held.clear();
    const std::size_t idle = VideoFramePool::idleBytes();
    EXPECT_LE(idle, VideoFramePool::mostIdleBytes);
    EXPECT_GT(idle, VideoFramePool::mostIdleBytes - frameBytes);

    // As a new session's decoder would, on a thread of its own.
    std::thread([&] {
        const auto frame = VideoFramePool::acquire(width, height);
        EXPECT_EQ(VideoFramePool::idleBytes(), idle - frameBytes);
    }).join();
    EXPECT_EQ(VideoFramePool::idleBytes(), idle);
}
