// The recording path of the phone's video against live display alone, on a 1080 x 2400
// 60 fps stream made here with libx264: live display decodes every packet; recording
// decodes it too and stores the packet in a segment file through the packet writer. The
// CPU time per picture of both runs in the same process: their difference times 60 is
// the recording's share of one core at 60 fps.
// Run pinned to two cores: taskset -c 0,1 recording_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <unistd.h>

#include "fakes/H264TestStream.h"
#include "media/recording/PacketSegmentWriter.h"
#include "media/recording/RecordingTestSupport.h"
#include "video/VideoDecoder.h"

using namespace mirovan;

namespace {

constexpr int width = 1080;
constexpr int height = 2400;
constexpr int frameCount = 240;

using Stream = mirovan::testing::H264TestStream;

const Stream& phoneStream() {
    static const Stream stream = Stream::make(width, height, frameCount, 60);
    return stream;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

PhonePacket packetOf(const std::vector<uint8_t>& bytes, bool isConfig) {
    return PhonePacket{std::make_shared<const std::vector<uint8_t>>(bytes), isConfig,
                       !isConfig && isH264KeyFrame(bytes), width, height};
}

void decodeAll(const Stream& stream, const std::function<void(size_t)>& afterPacket) {
    VideoDecoder decoder([](VideoFrameRef, int64_t) {}, [](const VideoDecoderError&) {});
    decoder.decode(stream.config, true, 0);
    for (size_t i = 0; i < stream.frames.size(); ++i) {
        afterPacket(i);
        decoder.decode(stream.frames[i], false, static_cast<int64_t>(i) * 16667);
    }
}

void LiveDisplay(benchmark::State& state) {
    const Stream& stream = phoneStream();
    double cpu = 0;
    for (auto _ : state) {
        const double start = processSeconds();
        decodeAll(stream, [](size_t) {});
        cpu += processSeconds() - start;
    }
    state.counters["cpu_s_per_frame"] = cpu / static_cast<double>(state.iterations() * frameCount);
}

void RecordingPath(benchmark::State& state) {
    const Stream& stream = phoneStream();
    double cpu = 0;
    size_t stored = 0;
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("mirovan-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ManualExecutor main;
        const double start = processSeconds();
        {
            PacketSegmentWriter writer(ConfinedPath(folder, ""), "video");
            writer.append(packetOf(stream.config, true), 0, true);
            decodeAll(stream, [&](size_t i) { writer.append(packetOf(stream.frames[i], false), i / 60.0, true); });
            writer.resume(0);
            const auto segments = test::awaitCompletion(main, writer.finish(frameCount / 60.0));
            stored = segments.empty() ? 0 : 1;
        }
        cpu += processSeconds() - start;
        std::filesystem::remove_all(folder);
    }
    state.counters["cpu_s_per_frame"] = cpu / static_cast<double>(state.iterations() * frameCount);
    state.counters["segments"] = static_cast<double>(stored);
}

BENCHMARK(LiveDisplay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecordingPath)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
