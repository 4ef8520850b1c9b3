// A minute of recording against live display alone, on a 1080 x 2400 60 fps stream made
// here with libx264 (240 pictures, sent 15 times over): live display decodes every
// packet; recording decodes it too and hands it, with the phone's sound, a microphone's
// voice and a 1280 x 720 webcam at 30 fps, to a recording sink whose writers store the
// packets, write both sound tracks and encode the webcam. Each webcam picture is taken
// by the encoder before the next comes, as a camera in real time would allow. Both runs
// report the process's CPU seconds per minute of phone video; their difference is the
// recording's share of one core. The recording also counts the phone pictures that
// reached the segment files (all 3,600 must) and the webcam pictures dropped.
// Run pinned to two cores: taskset -c 0,1 recording_bench
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

extern "C" {
#include <libavformat/avformat.h>
}

#include "fakes/H264TestStream.h"
#include "media/recording/RecordingFakes.h"
#include "media/recording/RecordingSink.h"
#include "media/recording/RecordingTestSupport.h"
#include "platform/core/Uuid.h"
#include "video/VideoDecoder.h"

using namespace mirovan;

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;
constexpr int kStreamPictures = 240;
constexpr int kSeconds = 60;
constexpr int kPictures = kSeconds * 60;

using Stream = mirovan::testing::H264TestStream;

const Stream& phoneStream() {
    static const Stream stream = Stream::make(kWidth, kHeight, kStreamPictures, 60);
    return stream;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Decodes the minute as live display does, calling `afterPacket` with each picture's
// index after its packet came.
void decodeMinute(const Stream& stream, const std::function<void(int)>& afterPacket) {
    VideoDecoder decoder([](VideoFrameRef, int64_t) {}, [](const VideoDecoderError&) {});
    decoder.decode(stream.config, true, 0);
    for (int i = 0; i < kPictures; ++i) {
        afterPacket(i);
        decoder.decode(stream.frames[static_cast<size_t>(i % kStreamPictures)], false, int64_t{i} * 16667);
    }
}

// The pictures in the segment files.
int64_t storedPictures(const std::filesystem::path& folder, const std::vector<VideoSegment>& segments) {
    int64_t count = 0;
    for (const VideoSegment& segment : segments) {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, (folder / segment.file).c_str(), nullptr, nullptr) < 0)
            continue;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            ++count;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        avformat_close_input(&format);
    }
    return count;
}

void LiveDisplay(benchmark::State& state) {
    const Stream& stream = phoneStream();
    double cpu = 0;
    for (auto _ : state) {
        const double start = processSeconds();
        decodeMinute(stream, [](int) {});
        cpu += processSeconds() - start;
    }
    state.counters["cpu_s_per_minute"] = cpu / static_cast<double>(state.iterations());
}

void RecordingPath(benchmark::State& state) {
    const Stream& stream = phoneStream();
    const auto webcamPicture = std::make_shared<VideoFrame>(1280, 720, 1280 * 4, std::vector<uint8_t>(1280 * 720 * 4, 90));
    const std::vector<uint8_t> phoneSound(800 * 4, 1);  // 1/60 s of stereo
    const std::vector<uint8_t> voice(800 * 2, 2);       // 1/60 s of mono
    double cpu = 0;
    int64_t stored = 0;
    uint64_t webcamDropped = 0;
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("mirovan-bench-" + Uuid::random().text());
        std::filesystem::create_directories(folder);
        ManualExecutor main;
        double host = 0;
        std::vector<VideoSegment> segments;
        const double start = processSeconds();
        {
            RecordingSink sink(ConfinedPath(folder, ""), true, [&host] { return host; });
            sink.appendPacket(test::phonePacket(stream.config, stream, true), 0);
            sink.begin(std::nullopt);
            decodeMinute(stream, [&](int i) {
                host = i / 60.0;
                sink.appendPacket(test::phonePacket(stream.frames[static_cast<size_t>(i % kStreamPictures)], stream, false),
                                  host);
                sink.appendAudio(phoneSound, host);
                sink.appendVoice(voice, host);
                if (i % 2 == 0) {
                    sink.appendWebcam(webcamPicture, host);
                    sink.webcam().segments();  // the encoder takes it before the next comes
                }
            });
            host = kSeconds;
            const double end = sink.stop();
            segments = test::awaitCompletion(main, sink.finishVideo(end));
            test::awaitCompletion(main, sink.audio().finish());
            test::awaitCompletion(main, sink.voice().finish());
            test::awaitCompletion(main, sink.webcam().finish(end));
            webcamDropped = sink.webcam().droppedFrames();
        }
        cpu += processSeconds() - start;
        stored = storedPictures(folder, segments);
        std::filesystem::remove_all(folder);
    }
    state.counters["cpu_s_per_minute"] = cpu / static_cast<double>(state.iterations());
    state.counters["phone_pictures_stored"] = static_cast<double>(stored);
    state.counters["phone_pictures_dropped"] = static_cast<double>(kPictures - stored);
    state.counters["webcam_pictures_dropped"] = static_cast<double>(webcamDropped);
}

BENCHMARK(LiveDisplay)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(RecordingPath)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
