// Editor playback of a 1080 x 2400, 60 fps recording: frames decoded and composed per
// second at preview detail 1 (1280 x 720; target at least 57), against its peer in the
// same run, a one-thread FFmpeg decode of the same file scaled to the size the video is
// drawn at in the preview (target: at least 0.6x the peer).
// Run pinned: taskset -c 0,1 build/test/bench/editor_playback_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <QGuiApplication>

#include "media/project/PlaybackWorker.h"
#include "media/scene/ProjectRenderer.h"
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
