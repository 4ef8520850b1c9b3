#include <gtest/gtest.h>

#include <cstring>

#include "video/VideoFrame.h"

using namespace mirovan;

// Pooled memory is handed out again without clearing; only the pixels are the next
// writer's to fill, so the padding after each row must come back zero whatever the
// frame before left there.
TEST(VideoFramePool, ARecycledFrameComesBackWithItsMemoryAndZeroPaddedRows) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{72, 5}, {1080, 2400}, {64, 3}}) {
        auto pool = VideoFramePool::make();
        const uint8_t* memory = nullptr;
        {
            auto dirty = pool->acquire(width, height);
            memory = dirty->data();
            std::memset(dirty->mutableData(), 0xCD, static_cast<size_t>(dirty->bytesPerRow()) * height);
        }
        const auto frame = pool->acquire(width, height);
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
