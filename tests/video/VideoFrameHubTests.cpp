/*
 * Checks how the hub passes a published frame on to its renderers and observer, remembers it for
 * late joiners, counts frames per second and measures brightness around a point. A recording
 * renderer notes each call, and a clock held by the test moves time by hand. Renderers are held
 * weakly, so the tests own them and can let one die while it is still registered.
 */
#include <gtest/gtest.h>

#include "video/VideoFrameHub.h"

using namespace mirovan;

namespace {

struct RecordingRenderer : VideoFrameRenderer {
    struct Call {
        // Kept for comparing identity only; it does not keep the frame alive.
        const VideoFrame* frame;
        int64_t time;
        bool flush;
    };
    std::vector<Call> calls;
    void enqueue(const VideoFrameRef& frame, int64_t time, bool flush) override {
        calls.push_back({frame.get(), time, flush});
    }
};

VideoFrameRef solidFrame(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 255;
    }
    return std::make_shared<VideoFrame>(width, height, width * 4, std::move(pixels));
}

}  // namespace

TEST(VideoFrameHub, PublishesToLiveRenderersAndKeepsTheLastFrame) {
    // The hub's clock reads this variable by reference, so assigning to it moves time.
    double now = 100;
    VideoFrameHub hub([&] { return now; });
    const auto first = solidFrame(4, 4, 0, 0, 0);
    hub.publish(first, 1);
    EXPECT_EQ(hub.lastFrame()->frame, first);
    EXPECT_EQ(hub.framesPerSecond(), 1);

    auto renderer = std::make_shared<RecordingRenderer>();
    hub.addRenderer(renderer);
    // Adding the same renderer again neither lists it twice nor replays the last frame a second
    // time.
    hub.addRenderer(renderer);
    EXPECT_EQ(hub.rendererCount(), 1u);
    ASSERT_EQ(renderer->calls.size(), 1u);  // the last frame at once, after a flush
    EXPECT_TRUE(renderer->calls[0].flush);

    int observed = 0;
    hub.onFrame = [&](const VideoFrameRef&) { ++observed; };
    auto released = std::make_shared<RecordingRenderer>();
    hub.addRenderer(released);
    // Drops the only owner, so the next publish meets an expired entry and must skip it.
    released.reset();
    now = 100.5;
    const auto second = solidFrame(4, 4, 0, 0, 0);
    hub.publish(second, 2);
    ASSERT_EQ(renderer->calls.size(), 2u);
    EXPECT_EQ(renderer->calls[1].frame, second.get());
    EXPECT_EQ(renderer->calls[1].time, 2);
    EXPECT_FALSE(renderer->calls[1].flush);
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(hub.rendererCount(), 2u);  // the dead entry goes on the next add or remove
    hub.removeRenderer(renderer.get());
    EXPECT_EQ(hub.rendererCount(), 0u);
    // The frames from 100 and 100.5 are now 2 and 1.5 seconds old, too old to count.
    now = 102;
    EXPECT_EQ(hub.framesPerSecond(), 0);
}

TEST(VideoFrameHub, LuminanceProbe) {
    VideoFrameHub hub;
    EXPECT_EQ(hub.luminance({0.5, 0.5}), std::nullopt);
    hub.publish(solidFrame(8, 8, 255, 255, 255), 0);
    EXPECT_NEAR(*hub.luminance({0.5, 0.5}), 1.0, 1e-9);
    // A frame without pixels gives 0, unlike no frame at all, which gives no value.
    hub.publish(solidFrame(0, 5, 0, 0, 0), 0);
    EXPECT_EQ(hub.luminance({0.5, 0.5}), 0.0);

    // 1080 wide: half-size 18. Only the top-left 19 x 19 square is white.
    auto frame = std::make_shared<VideoFrame>(1080, 2400, 1080 * 4, std::vector<uint8_t>(1080 * 2400 * 4, 0));
    auto* pixels = const_cast<uint8_t*>(frame->data());
    // At the corner the probe is cut to columns and rows 0 to 18, which is exactly this square,
    // hence the full 1.0 at {0, 0}.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x)
            std::fill_n(pixels + (y * 1080 + x) * 4, 3, 255);
    hub.publish(frame, 0);
    EXPECT_NEAR(*hub.luminance({0, 0}), 1.0, 1e-9);
    EXPECT_NEAR(*hub.luminance({1, 1}), 0.0, 1e-9);
    // The centre is column 20, so the probe spans 20 - 18 = 2 to 20 + 18 = 38, or 37 columns.
    // White ends at column 18, leaving 17, and the rows are white throughout.
    EXPECT_NEAR(*hub.luminance({20.0 / 1080, 0}), 17.0 / 37, 1e-9);  // columns 2...38, 17 of them white
}
