// The Simulator's framebuffer copy: each new frame (1179 × 2556 BGRA, an iPhone 16's
// screen) goes into a pooled frame row by row. Its peer is one memcpy of the same bytes
// between flat buffers, the fastest a copy of them can be; the copy should reach at
// least 90 % of its rate. Run pinned: taskset -c 0,1 ./simulator_frame_copy_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "device/apple/SimulatorScreenCapture.h"
#include "platform/core/ManualExecutor.h"

namespace {

using namespace mirovan;

constexpr int kWidth = 1179;
constexpr int kHeight = 2556;
// The framebuffer's rows are padded to 64 bytes, as the frames' are.
constexpr int kStride = (kWidth * 4 + 63) / 64 * 64;

class Framebuffer final : public PixelSurface {
public:
    Framebuffer() : m_bytes(static_cast<std::size_t>(kStride) * kHeight, 0x5A) {}
    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    uint32_t pixelFormat() const override { return bgra; }
    int bytesPerRow() const override { return kStride; }
    const uint8_t* lockForReading() override { return m_bytes.data(); }
    void unlock() override {}

private:
    std::vector<uint8_t> m_bytes;
};

void FramebufferCopy(benchmark::State& state) {
    ManualExecutor clock;
    UnavailableSimulatorScreenFramework framework;
    SimulatorScreenCapture capture(framework, clock);
    Framebuffer surface;
    for (auto _ : state) {
        VideoFrameRef frame = capture.copySurface(surface);
        benchmark::DoNotOptimize(frame->data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kStride) * kHeight);
}

void PeerMemcpy(benchmark::State& state) {
    const std::vector<uint8_t> source(static_cast<std::size_t>(kStride) * kHeight, 0x5A);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(source.size()));
}

BENCHMARK(FramebufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
