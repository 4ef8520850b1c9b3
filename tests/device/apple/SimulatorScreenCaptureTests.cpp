#include <gtest/gtest.h>

#include "device/apple/SimulatorError.h"
#include "device/apple/SimulatorScreenCapture.h"
#include "device/apple/FakeAppleDevices.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// A framebuffer whose every pixel byte tells its row and column.
class FakeSurface final : public PixelSurface {
public:
    FakeSurface(int width, int height, int bytesPerRow, uint32_t format = bgra)
        : m_width(width), m_height(height), m_bytesPerRow(bytesPerRow), m_format(format),
          m_bytes(static_cast<std::size_t>(bytesPerRow) * height + 64, 0xEE) {
        for (int row = 0; row < height; ++row)
            for (int byte = 0; byte < bytesPerRow; ++byte)
                m_bytes[static_cast<std::size_t>(row) * bytesPerRow + byte] = static_cast<uint8_t>(row * 7 + byte);
    }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    uint32_t pixelFormat() const override { return m_format; }
    int bytesPerRow() const override { return m_bytesPerRow; }
    const uint8_t* lockForReading() override {
        ++locks;
        return failsLock ? nullptr : m_bytes.data();
    }
    void unlock() override { ++unlocks; }

    int locks = 0;
    int unlocks = 0;
    bool failsLock = false;

private:
    int m_width, m_height, m_bytesPerRow;
    uint32_t m_format;
    std::vector<uint8_t> m_bytes;
};

class ScreenCapture : public ::testing::Test {
protected:
    ScreenCapture() {
        m_capture.setOnFrame([this](VideoFrameRef frame, SteadyTime) { m_frames.push_back(std::move(frame)); });
        m_capture.start(m_device);
    }
    ManualExecutor m_clock;
    test::FakeScreenFramework m_framework;
    test::FakeDeviceObject m_device;
    SimulatorScreenCapture m_capture{m_framework, m_clock};
    std::vector<VideoFrameRef> m_frames;
};

TEST_F(ScreenCapture, ANewFramebufferShowsAtOnceAndEachFrameAfter) {
    m_framework.callbacks.frame();  // no surface yet
    EXPECT_TRUE(m_frames.empty());
    auto surface = std::make_shared<FakeSurface>(4, 3, 16);
    m_framework.callbacks.surfacesChanged(surface);
    m_framework.callbacks.surfacesChanged(nullptr);  // not a surface: the current one stays
    m_framework.callbacks.frame();
    ASSERT_EQ(m_frames.size(), 2u);
    EXPECT_EQ(m_frames[1]->width(), 4);
    EXPECT_EQ(m_frames[1]->data()[m_frames[1]->bytesPerRow() * 2 + 5], static_cast<uint8_t>(2 * 7 + 5));
    EXPECT_EQ(surface->locks, surface->unlocks);
}

TEST_F(ScreenCapture, PaddedRowsAreCopiedByTheShorterLength) {
    // Source rows wider than the frame's, padded as the frame's are, then narrower than the
    // picture claims.
    for (const auto& [width, stride] : std::vector<std::pair<int, int>>{{5, 40}, {5, 64}, {20, 64}}) {
        FakeSurface surface(width, 3, stride);
        const VideoFrameRef frame = m_capture.copySurface(surface);
        ASSERT_TRUE(frame);
        const std::size_t rowBytes = std::min<std::size_t>({std::size_t(width) * 4, std::size_t(stride),
                                                            std::size_t(frame->bytesPerRow())});
        for (int row = 0; row < 3; ++row)
            for (std::size_t byte = 0; byte < rowBytes; ++byte)
                ASSERT_EQ(frame->data()[row * frame->bytesPerRow() + byte], static_cast<uint8_t>(row * 7 + byte))
                    << width << " row " << row << " byte " << byte;
    }
}

TEST_F(ScreenCapture, FramesThatCannotBeCopiedAreDropped) {
    FakeSurface other(4, 4, 16, 0x34323076);
    FakeSurface empty(0, 4, 16);
    FakeSurface locked(4, 4, 16);
    locked.failsLock = true;
    EXPECT_FALSE(m_capture.copySurface(other));
    EXPECT_FALSE(m_capture.copySurface(empty));
    EXPECT_FALSE(m_capture.copySurface(locked));
    EXPECT_EQ(locked.unlocks, 0);
}

TEST_F(ScreenCapture, OnePoolPerSize) {
    FakeSurface portrait(4, 8, 16);
    FakeSurface landscape(8, 4, 32);
    const uint8_t* first = nullptr;
    {
        const VideoFrameRef frame = m_capture.copySurface(portrait);
        first = frame->data();
    }
    EXPECT_EQ(m_capture.copySurface(portrait)->data(), first);  // recycled
    const VideoFrameRef turned = m_capture.copySurface(landscape);
    EXPECT_EQ(turned->width(), 8);
    EXPECT_EQ(turned->height(), 4);
}

TEST_F(ScreenCapture, AfterStopNothingIsDelivered) {
    m_framework.callbacks.surfacesChanged(std::make_shared<FakeSurface>(4, 3, 16));
    m_capture.stop();
    EXPECT_EQ(m_framework.unregistered, 1);
    m_framework.callbacks.frame();  // one already queued
    EXPECT_EQ(m_frames.size(), 1u);
    m_capture.stop();
    EXPECT_EQ(m_framework.unregistered, 1);
}

TEST(ScreenCaptureStart, ReportsTheFrameworksError) {
    ManualExecutor clock;
    test::FakeDeviceObject device;
    UnavailableSimulatorScreenFramework none;
    SimulatorScreenCapture capture(none, clock);
    try {
        capture.start(device);
        FAIL();
    } catch (const SimulatorError& error) {
        EXPECT_EQ(error.kind(), SimulatorError::Kind::xcodeMissing);
    }
}

}  // namespace
}  // namespace mirovan
