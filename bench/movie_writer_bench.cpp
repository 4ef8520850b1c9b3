// Export writing and segment reading at phone sizes:
// - MovieWriter at 1080x1920, 60 fps, H.264 and HEVC, against the ffmpeg command line
//   encoding the same frames with the same settings in the same run ("ratio" counter:
//   our frames per second over ffmpeg's; the goal is at least 0.9). Both stay on the
//   processors the benchmark is started on (see HeldAffinity).
// - SequentialSegmentReader decoding a 1180x2560 recording forward at 60 Hz (goal:
//   at least 120 frames per second, so a 60 Hz preview has room).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>

#include "HeldAffinity.h"
#include "media/project/MovieWriter.h"
#include "media/project/SequentialSegmentReader.h"

// Draws the test frames once in memory, times MovieWriter over them, then dumps the same frames to
// a raw file and times an ffmpeg process that encodes it. Both sides share the size, frame count
// and average bit rate, so their frames per second can be divided into one ratio. The read
// benchmark is separate: it has ffmpeg generate a clip, then steps through it with a reader. Files
// go to one scratch folder per process, and a single affinity holder serves the whole run.
extern char** environ;

namespace {

using namespace mirovan;
namespace fs = std::filesystem;

// 120 frames at 60 fps make a two-second movie. Both encoders' rates are computed from kFrames, so
// they must encode exactly that many.
constexpr int kWidth = 1080, kHeight = 1920, kFps = 60, kFrames = 120;

fs::path scratch() {
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("mirovan-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Moving content, so the encoder has real work: a gradient with a sliding bar.
std::vector<QImage> frames(QImage::Format format) {
    // All 120 frames stay in memory, so drawing never counts as encoding time: about 1 GB at 4
    // bytes a pixel, twice that at 8.
    std::vector<QImage> result;
    for (int i = 0; i < kFrames; ++i) {
        QImage image(kWidth, kHeight, format);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, kWidth, kHeight);
        gradient.setColorAt(0, QColor::fromHsv((i * 3) % 360, 200, 230));
        gradient.setColorAt(1, QColor::fromHsv((i * 3 + 120) % 360, 200, 90));
        painter.fillRect(image.rect(), gradient);
        // The bar moves 17 pixels a frame and wraps: frame 63 starts at 1071, frame 64 at 1088 %
        // 1080 = 8.
        painter.fillRect(QRect((i * 17) % kWidth, 0, 120, kHeight), Qt::white);
        result.push_back(std::move(image));
    }
    return result;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

HeldAffinity& heldAffinity() {
    static HeldAffinity held;
    return held;
}

// Runs the command through the shell, which execs it, so its process is the one held.
bool runHeld(const std::string& command) {
    // With exec the spawned pid becomes the command's own. Only a single simple command works
    // here: in "a && b", exec would replace the shell with a and b would never run.
    const std::string line = "exec " + command;
    const char* arguments[] = {"sh", "-c", line.c_str(), nullptr};
    pid_t process = 0;
    if (posix_spawn(&process, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return false;
    heldAffinity().watch(process);
    int status = 0;
    const bool waited = waitpid(process, &status, 0) == process;
    // Once waitpid has reaped the child its pid may be reused, so the watch is dropped.
    heldAffinity().watch(0);
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double ffmpegRate(RecordingFormat format, const std::vector<QImage>& images) {
    const auto raw = scratch() / "frames.raw";
    {
        // The inner scope closes the stream, flushing the last bytes before ffmpeg opens the file.
        std::ofstream out(raw, std::ios::binary);
        // Rows are 4320 or 8640 bytes, already multiples of four, so QImage adds no padding and
        // the pixels match ffmpeg's rawvideo layout.
        for (const auto& image : images)
            out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    }
    const bool hevc = format == RecordingFormat::hevc;
    const auto output = scratch() / (hevc ? "ffmpeg.mov" : "ffmpeg.mp4");
    const long bitRate = static_cast<long>(MovieWriter::averageBitRate(kWidth, kHeight, format, kFps));
    std::string command = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt " + std::string(hevc ? "rgba64le" : "bgra") +
                          " -s " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r " +
                          std::to_string(kFps) + " -i '" + raw.string() + "' -c:v " +
                          (hevc ? "libx265 -preset fast -profile:v main10 -pix_fmt yuv420p10le -tag:v hvc1 "
                                  "-x265-params log-level=error"
                                : "libx264 -preset faster -pix_fmt yuv420p") +
                          " -b:v " + std::to_string(bitRate) + " -g " + std::to_string(2 * kFps) +
                          " -bf 2 -colorspace bt709 -color_primaries bt709 -color_trc bt709 '" + output.string() + "'";
    // The clock starts after the raw file is written, but covers ffmpeg's startup and its reading
    // of that file.
    const auto start = std::chrono::steady_clock::now();
    if (!runHeld(command))
        return 0;
    return kFrames / seconds(start);
}

void writeMovie(benchmark::State& state, RecordingFormat format) {
    const bool hevc = format == RecordingFormat::hevc;
    const auto images = frames(hevc ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    // Creates the holder before the timed loop; otherwise it would first appear in runHeld, after
    // our own encoding.
    heldAffinity();
    double ours = 0;
    for (auto _ : state) {
        const auto file = scratch() / (hevc ? "ours.mov" : "ours.mp4");
        fs::remove(file);
        const auto start = std::chrono::steady_clock::now();
        MovieWriter writer(file, kWidth, kHeight, format, kFps, false);
        writer.start();
        // One frame is reused throughout: convert overwrites it, then appendFrame takes it with
        // its index as position.
        FramePtr frame = writer.makeEncoderFrame();
        for (int i = 0; i < kFrames; ++i) {
            writer.convert(images[static_cast<size_t>(i)], *frame);
            writer.appendFrame(*frame, i);
        }
        // Finishing counts towards our time, as ffmpeg's span also lasts until its file is
        // complete.
        writer.finish();
        ours = kFrames / seconds(start);
    }
    const double theirs = ffmpegRate(format, images);
    state.counters["fps"] = ours;
    state.counters["ffmpeg_fps"] = theirs;
    // A failed ffmpeg run reports 0, which also avoids a division by zero. For example, 240
    // against 200 fps gives 1.2.
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_MovieWriterH264(benchmark::State& state) { writeMovie(state, RecordingFormat::h264); }
void BM_MovieWriterHEVC(benchmark::State& state) { writeMovie(state, RecordingFormat::hevc); }

void BM_SequentialRead2560(benchmark::State& state) {
    const auto source = scratch() / "segment.mov";
    if (!fs::exists(source)) {
        std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1180x2560:rate=60:duration=2 "
                     "-c:v libx264 -preset ultrafast -pix_fmt yuv420p '" + source.string() + "'")
                        .c_str());
    }
    int64_t delivered = 0;
    for (auto _ : state) {
        // A fresh reader per iteration starts again at time 0, so its setup is part of the
        // measurement.
        SequentialSegmentReader reader({SegmentFile{source, 0, 2, 1180, 2560}}, Size{2560, 2560});
        for (int i = 0; i < 120; ++i) {
            // The last request is 119 / 60, about 1.98 s, just inside the two-second segment.
            auto frame = reader.frame(i / 60.0);
            benchmark::DoNotOptimize(frame);
            delivered += frame ? 1 : 0;
        }
    }
    // Only frames actually returned count, summed over all iterations and divided by elapsed time:
    // 360 frames in 1.5 s give 240.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MovieWriterH264)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovieWriterHEVC)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SequentialRead2560)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
