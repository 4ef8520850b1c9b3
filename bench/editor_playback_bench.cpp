// Editor playback of a 1080 x 2400, 60 fps recording: frames decoded and composed per
// second at preview detail 1 (1280 x 720; target at least 57), against its peer in the
// same run, a one-thread FFmpeg decode of the same file scaled to the size the video is
// drawn at in the preview (target: at least 0.6x the peer).
// The stopped preview's fetches: a step of 1/60 s forward (target: at most 2x a played
// frame above), with the worker kept between stills as the editor keeps it, against a
// fresh worker per still; a scrub, the playhead dragged back and forth at 2 and 10
// times real speed (target: p95 at most 50 ms); and exact stills anywhere.
// Run pinned: taskset -c 0,1 build/test/bench/editor_playback_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include <QGuiApplication>

#include "media/project/PlaybackWorker.h"
#include "media/project/ProjectRenderer.h"
#include "model/project/recording/ProjectMeta.h"

namespace {

using namespace mirovan;
namespace fs = std::filesystem;

constexpr double kSeconds = 10;
constexpr int kFrames = 600;

struct Recording {
    fs::path root;
    fs::path video;
    ProjectContent content;
    ProjectEdits edits;

    Recording() {
        std::string pattern = (fs::temp_directory_path() / "mirovan-playback-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        ProjectBundle bundle(root / "Bench.mirovan");
        bundle.createRecordingDirectory();
        video = bundle.recordingFolder() / "video-0.mov";
        // A moving pattern, with a key frame every 2 s as the recorder asks of the phone.
        const std::string command =
            "ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=1080x2400:rate=60:duration=10 "
            "-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 120 '" +
            video.string() + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
        bundle.writeSegments({VideoSegment{"video-0.mov", 0, kSeconds, 1080, 2400}});
        bundle.writeLog({});
        ProjectMeta meta;
        meta.videoSize = {1080, 2400};
        meta.placement = {{1280, 720}, {{480, 20}, {320, 680}}};
        meta.duration = kSeconds;
        ProjectBundle::writeMeta(meta, bundle.metaFile());
        content = ProjectContent::load(bundle);
        edits.slices = {ClipSlice{Uuid::random(), 0, kSeconds, 1, false, false}};
        edits.look.backgroundKind = BackgroundKind::color;
        edits.webcam.isVisible = false;
    }
    ~Recording() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Recording* recording = nullptr;

std::shared_ptr<ProjectRenderer> previewRenderer(double detail) {
    const ResolvedFrame frame{ResolvedFrame::Generic{GenericFrameStyle{}, std::nullopt}};
    return ProjectRenderer::make(recording->content, recording->edits, frame, {}, nullptr, false,
                                 {1280 * detail, 720 * detail});
}

// Frames one after another as the playback loop asks for them.
void BM_PlaybackFrames(benchmark::State& state) {
    auto renderer = previewRenderer(static_cast<double>(state.range(0)));
    PlaybackWorker worker(recording->content);
    worker.primeNow(*renderer, 0);
    int frame = 0;
    for (auto _ : state) {
        const PlaybackFrame drawn = worker.frameNow(*renderer, (frame % kFrames) / 60.0, 1.0 / 60);
        if (++frame % kFrames == 0)
            worker.primeNow(*renderer, 0);
        benchmark::DoNotOptimize(drawn.image);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaybackFrames)->ArgName("detail")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the ffmpeg tool decoding the file on one thread, scaled to the drawn size.
void BM_OneThreadFFmpegDecode(benchmark::State& state) {
    auto renderer = previewRenderer(1);
    const double scale = renderer->size().width / renderer->scene().stageSize.width;
    const int width = static_cast<int>(renderer->videoRect().width() * scale) / 2 * 2;
    const int height = static_cast<int>(renderer->videoRect().height() * scale) / 2 * 2;
    const std::string command = "ffmpeg -nostdin -loglevel error -threads 1 -i '" + recording->video.string() +
                                "' -vf scale=" + std::to_string(width) + ":" + std::to_string(height) +
                                " -threads 1 -f null -";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ffmpeg failed");
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
    state.counters["width"] = width;
    state.counters["height"] = height;
}
BENCHMARK(BM_OneThreadFFmpegDecode)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Still previews stepping forward a frame at a time from mid-way through a group of
// pictures; range(0) 1 keeps the worker, 0 makes one per still.
void BM_StillForwardStep(benchmark::State& state) {
    auto renderer = previewRenderer(1);
    const bool keeps = state.range(0) == 1;
    auto worker = std::make_unique<PlaybackWorker>(recording->content);
    double t = 1;
    worker->primeNow(*renderer, t);
    worker->frameNow(*renderer, t, 0);
    for (auto _ : state) {
        t += 1.0 / 60;
        if (t > kSeconds - 0.1)
            t = 1;
        if (!keeps) {
            worker = std::make_unique<PlaybackWorker>(recording->content);
            worker->primeNow(*renderer, t);
        }
        const PlaybackFrame drawn = worker->frameNow(*renderer, t, 0);
        benchmark::DoNotOptimize(drawn.image);
    }
}
BENCHMARK(BM_StillForwardStep)->ArgName("keeps")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

double p95(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

// The playhead dragged along the ruler: 60 moves a second, back and forth over 8 s of
// the recording at range(0) / 10 times its speed, each still taken within the editor's
// 0.12 s scrub tolerance by the kept worker; p95 in milliseconds.
void BM_StillScrub(benchmark::State& state) {
    constexpr double kTolerance = 0.12;
    auto renderer = previewRenderer(1);
    PlaybackWorker worker(recording->content);
    worker.primeNow(*renderer, 0);
    const double step = static_cast<double>(state.range(0)) / 10 / 60;
    double t = 0.5, direction = 1;
    std::vector<double> times;
    for (auto _ : state) {
        t += direction * step;
        if (t > 8.5 || t < 0.5)
            direction = -direction;
        const auto start = std::chrono::steady_clock::now();
        const PlaybackFrame drawn = worker.frameNow(*renderer, std::clamp(t, 0.5, 8.5), 0, {}, kTolerance);
        benchmark::DoNotOptimize(drawn.image);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p95_ms"] = p95(times);
}
BENCHMARK(BM_StillScrub)->ArgName("speed_x10")->Arg(20)->Arg(100)->Iterations(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Exact stills anywhere in the recording (a click on the ruler, not a drag) with the
// kept worker: each decodes from the key frame before it.
void BM_StillJump(benchmark::State& state) {
    auto renderer = previewRenderer(1);
    PlaybackWorker worker(recording->content);
    worker.primeNow(*renderer, 0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anywhere(0, kSeconds - 0.1);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const PlaybackFrame drawn = worker.frameNow(*renderer, anywhere(random), 0);
        benchmark::DoNotOptimize(drawn.image);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p95_ms"] = p95(times);
}
BENCHMARK(BM_StillJump)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Recording fixture;
    recording = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
