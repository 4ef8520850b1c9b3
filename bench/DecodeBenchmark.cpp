// Phone video decode through the video layer (libavcodec low delay, the picture converter
// into pooled BGRA frames) on a 1080 x 2400 60 fps stream made here with libx264,
// against the ffmpeg command line decoding the same stream to BGRA with two threads, in
// the same run; and the latency from a packet's arrival to its frame in the frame hub.
// Run pinned to two cores: taskset -c 0,1 DecodeBenchmark
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "video/VideoDecoder.h"
#include "video/VideoFrameHub.h"
#include "PhoneScreenStream.h"
#include "fakes/H264TestStream.h"

extern char** environ;

using namespace mirovan;

namespace {

constexpr int frameCount = 180;

using Stream = mirovan::testing::H264TestStream;
using Clock = std::chrono::steady_clock;

const Stream& phoneStream() {
    static const Stream stream = bench::phoneScreenStream(frameCount);
    return stream;
}

// Seconds ffmpeg reports for decoding the file to BGRA with `threads` threads (its own
// "-benchmark" time, which leaves out starting the program and probing the file).
double decodeWithFFmpeg(const std::filesystem::path& file, int threads) {
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> arguments = {"ffmpeg", "-hide_banner", "-nostdin", "-benchmark", "-threads", std::to_string(threads),
                                          "-c:v", "h264", "-i", file.string(), "-pix_fmt", "bgra", "-f", "null", "-"};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(output[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("ffmpeg failed: " + text);
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("rtime=([0-9.]+)s")))
        throw std::runtime_error("no benchmark time from ffmpeg: " + text);
    return std::stod(match[1]);
}

// The decoders on the same stream, alternating; fps of each and the ratios. ffmpeg with two
// threads decodes two pictures at once (frame threads), which holds each picture back
// until the next packet arrives; with one thread it decodes as the live decoder must.
void BM_DecodeToBGRAAgainstFFmpeg(benchmark::State& state) {
    const Stream& stream = phoneStream();
    const auto file = std::filesystem::temp_directory_path() / "mirovan-decode-benchmark.h264";
    stream.writeAnnexB(file);
    double ours = 0, theirs = 0, theirsOneThread = 0;
    for (auto _ : state) {
        const double oursNow = bench::decodeWholeStream(stream).seconds;
        theirs += decodeWithFFmpeg(file, 2);
        theirsOneThread += decodeWithFFmpeg(file, 1);
        state.SetIterationTime(oursNow);
        ours += oursNow;
    }
    std::filesystem::remove(file);
    const double frames = static_cast<double>(stream.frames.size() * state.iterations());
    state.counters["fps"] = frames / ours;
    state.counters["ffmpeg_fps"] = frames / theirs;
    state.counters["vs_ffmpeg"] = theirs / ours;
    state.counters["vs_ffmpeg_1thread"] = theirsOneThread / ours;
}

// From a packet's arrival at the decoder to its frame being the hub's last frame.
void BM_PacketToHubLatency(benchmark::State& state) {
    const Stream& stream = phoneStream();
    std::vector<double> latencies;
    for (auto _ : state) {
        VideoFrameHub hub;
        Clock::time_point arrival;
        VideoDecoder decoder(
            [&](VideoFrameRef frame, int64_t time) {
                hub.publish(std::move(frame), time);
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - arrival).count());
            },
            [](const VideoDecoderError& e) { throw std::runtime_error(e.what()); });
        decoder.decode(stream.config, true, 0);
        for (size_t i = 0; i < stream.frames.size(); ++i) {
            arrival = Clock::now();
            decoder.decode(stream.frames[i], false, static_cast<int64_t>(i));
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) { return latencies[static_cast<size_t>(p * (latencies.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
}

}  // namespace

BENCHMARK(BM_DecodeToBGRAAgainstFFmpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_PacketToHubLatency)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
