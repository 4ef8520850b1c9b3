// What an open editor does on the main thread: handing a save to the writer (target: at
// most 1 ms, against encoding the same document there, which it must not do), and
// starting playback of a ten-second and of an hour-long programme (target: at most 1 ms
// for the hour; the sound is shared, never copied).
// Run pinned: taskset -c 0,1 build/test/bench/editor_model_bench
#include <benchmark/benchmark.h>

#include "EditDocuments.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "platform/core/DisplayLinkDriver.h"

namespace {

using namespace mirovan;
using namespace mirovan::editortest;

// Draws nothing, at once.
class NoPlayer final : public FramePlayer {
public:
    Task<void> prime(double) override { co_return; }
    Task<PlaybackFrame> frame(double, double) override { co_return PlaybackFrame{}; }
};

class NoPipeline final : public FramePipeline {
public:
    void rebuild(const ProjectEdits&, double, bool) override {}
    bool hasRenderer() const override { return true; }
    std::shared_ptr<FramePlayer> makePlayer() override { return std::make_shared<NoPlayer>(); }
};

// A sound card that takes every programme at once.
class SilentOutput final : public AudioOutput {
public:
    bool start(std::shared_ptr<const std::vector<float>>, std::size_t, double) override { return true; }
    bool startSnippet(std::vector<float>, double, double) override { return true; }
    void queueSnippet(std::vector<float>) override {}
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void stop() override {}
    std::optional<double> position() const override { return 0.0; }
};

// The main thread's part of a save: the 0.4 s wait ends and the document goes to the writer.
void BM_SaveOnTheMainThread(benchmark::State& state) {
    Folder folder;
    ManualExecutor main;
    auto model = EditorModel::open(makeBundle(folder.path(), 3600), EditorServices(main));
    const ProjectEdits document = documentWithFollowedMasks(10);
    model->applyEdits(document);
    main.advance(Seconds(1));
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->edit(std::nullopt, [&](ProjectEdits& e) { e.zooms[0].start = 0.01 * (++step % 100); });
        main.advance(Seconds(0.39));
        state.ResumeTiming();
        main.advance(Seconds(0.02));  // the save falls due here
    }
    model->close();
}
BENCHMARK(BM_SaveOnTheMainThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The peer: encoding the same document as the writer does.
void BM_EncodeDocument(benchmark::State& state) {
    const ProjectEdits document = documentWithFollowedMasks(10);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJson(document).dump());
}
BENCHMARK(BM_EncodeDocument)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Play and stop from the start of a programme of `range(0)` seconds with its sound mixed.
void BM_StartPlayback(benchmark::State& state) {
    const double length = static_cast<double>(state.range(0));
    Folder folder;
    ManualExecutor main;
    EditorServices services(main);
    services.workers = &main;
    services.mixer = [](const ProjectContent&, const ProjectEdits& edits, double rate) {
        const auto count = static_cast<std::size_t>(EditTimeline{edits.slices}.outputDuration() * rate);
        return std::optional<ProjectAudioMixer::Stereo>(
            {std::vector<float>(count, 0.1f), std::vector<float>(count, 0.1f)});
    };
    services.makeAudioOutput = [] { return std::make_unique<SilentOutput>(); };
    services.makePipeline = [](const ProjectContent&) { return std::make_unique<NoPipeline>(); };
    services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
    auto model = EditorModel::open(makeBundle(folder.path(), length), services);
    main.advance(Seconds(0.2));  // the first mix
    if (model->audio()->samples()->size() < static_cast<std::size_t>(length * EditorAudio::kSampleRate) - 1) {
        state.SkipWithError("the programme was not mixed");
        return;
    }
    for (auto _ : state) {
        model->playback().play();
        state.PauseTiming();
        model->playback().stop();
        main.runUntilIdle();
        state.ResumeTiming();
    }
    model->close();
}
BENCHMARK(BM_StartPlayback)->Arg(10)->Arg(3600)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
