// Phone video decode: the session's decode path (libavcodec low delay, BGRA into pooled
// frames) on a 1080 x 2400 60 fps stream made here with libx264, compared in the same
// run with the ffmpeg command-line decoder on the same stream; and the latency from a
// packet's arrival to its frame in the frame hub.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "device/android/ProcessRunner.h"
#include "video/VideoDecoder.h"
#include "video/VideoFrameHub.h"
#include "fakes/H264TestStream.h"

using namespace mirovan;

namespace {

constexpr int width = 1080;
constexpr int height = 2400;
constexpr int frameCount = 180;

using Stream = mirovan::testing::H264TestStream;

// A scrolling screen-like picture with some noise, so that every frame carries work.
const Stream& phoneStream() {
    static const Stream stream = [] {
        uint32_t noise = 12345;
        return Stream::encode(
            width, height, frameCount, {.fps = 60, .preset = "veryfast", .bitRate = 20000000},
            [&](int i, const Stream::Picture& picture) {
                for (int y = 0; y < height; ++y) {
                    uint8_t* row = picture.planes[0] + y * picture.strides[0];
                    const int band = ((y + i * 8) / 96) % 2;
                    for (int x = 0; x < width; ++x) {
                        noise = noise * 1664525 + 1013904223;
                        row[x] = static_cast<uint8_t>((band ? 200 : 60) + ((x / 40 + y / 40) % 2) * 20 + (noise >> 29));
                    }
                }
                for (int plane = 1; plane < 3; ++plane)
                    for (int y = 0; y < height / 2; ++y)
                        std::fill_n(picture.planes[plane] + y * picture.strides[plane], width / 2,
                                    static_cast<uint8_t>(128 + ((y + i * 4) / 48 % 2) * 30 * (plane == 1 ? 1 : -1)));
            });
    }();
    return stream;
}

void BM_SessionDecodeToBGRA(benchmark::State& state) {
    const Stream& stream = phoneStream();
    int64_t decoded = 0;
    for (auto _ : state) {
        VideoDecoder decoder([&](VideoFrameRef, int64_t) { ++decoded; }, [](const VideoDecoderError& e) {
            throw std::runtime_error(e.what());
        });
        decoder.decode(stream.config, true, 0);
        for (size_t i = 0; i < stream.frames.size(); ++i)
            decoder.decode(stream.frames[i], false, static_cast<int64_t>(i) * 16666);
        decoder.invalidate();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
}

// The ffmpeg command-line decoder on the same stream, two threads, no output.
void BM_FFmpegCommandLineDecode(benchmark::State& state) {
    const Stream& stream = phoneStream();
    const auto file = std::filesystem::temp_directory_path() / "mirovan-bench-stream.h264";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(stream.config.data()), static_cast<std::streamsize>(stream.config.size()));
        for (const auto& frame : stream.frames)
            out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    std::filesystem::path ffmpeg = "/usr/bin/ffmpeg";
    int64_t decoded = 0;
    for (auto _ : state) {
        ProcessRunner().run(ffmpeg, {"-hide_banner", "-loglevel", "error", "-threads", "2", "-c:v", "h264", "-i",
                                     file.string(), "-f", "null", "-"},
                            std::nullopt);
        decoded += static_cast<int64_t>(stream.frames.size());
    }
    std::filesystem::remove(file);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
}

// From a packet's arrival at the decoder to its frame being the hub's last frame.
void BM_PacketToHubLatency(benchmark::State& state) {
    const Stream& stream = phoneStream();
    std::vector<double> latencies;
    for (auto _ : state) {
        VideoFrameHub hub;
        std::chrono::steady_clock::time_point arrival;
        VideoDecoder decoder(
            [&](VideoFrameRef frame, int64_t time) {
                hub.publish(std::move(frame), time);
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - arrival).count());
            },
            [](const VideoDecoderError& e) { throw std::runtime_error(e.what()); });
        decoder.decode(stream.config, true, 0);
        for (size_t i = 0; i < stream.frames.size(); ++i) {
            arrival = std::chrono::steady_clock::now();
            decoder.decode(stream.frames[i], false, static_cast<int64_t>(i));
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) { return latencies[static_cast<size_t>(p * (latencies.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
}

}  // namespace

BENCHMARK(BM_SessionDecodeToBGRA)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FFmpegCommandLineDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PacketToHubLatency)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
