// Text following's backward pass reads the recording newest first, window by window,
// against the plain forward decode of the same frames at the same size; and a whole
// follow from the middle of the recording, alone on its thread and spread over two.
// Pinned to two cores:  taskset -c 0,1 build/test/bench/text_follow_bench
#include <benchmark/benchmark.h>

#include "ProcessSeconds.h"
#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/text/FrameText.h"
#include "analysis/text/TextFollowing.h"
#include "platform/core/ThreadPool.h"
#include "media/project/ScrollingListRecording.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

struct Fixture {
    testing::TemporaryFolder folder;
    ProjectContent content = ProjectContent::load(test::scrollingListRecording(folder.path()));
};

Fixture& fixture() {
    static Fixture* shared = new Fixture;
    return *shared;
}

using bench::processSeconds;

void reportWork(benchmark::State& state, double seconds) {
    state.counters["process_cpu_ms"] = 1000 * seconds / double(state.iterations());
}

void ForwardDecode(benchmark::State& state) {
    const ProjectContent& content = fixture().content;
    const double work = processSeconds();
    for (auto _ : state) {
        SmartMaskFrameStream frames(content, 0, content.meta.duration, {.maxHeight = 1600.0});
        int count = 0;
        while (auto frame = frames.next())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    reportWork(state, processSeconds() - work);
}
BENCHMARK(ForwardDecode)->Unit(benchmark::kMillisecond);

void BackwardPass(benchmark::State& state) {
    const ProjectContent& content = fixture().content;
    const double work = processSeconds();
    for (auto _ : state) {
        int count = 0;
        readFramesBackward(
            content, 0, content.meta.duration, {.maxHeight = 1600.0},
            [&](const AnalysisFrame&) { return ++count > 0; }, nullptr);
        benchmark::DoNotOptimize(count);
    }
    reportWork(state, processSeconds() - work);
}
BENCHMARK(BackwardPass)->Unit(benchmark::kMillisecond);

// A follow of a row of the list from the middle of the recording; with an argument of 2
// its backward pass may take a second thread.
void WholeFollow(benchmark::State& state) {
    const ProjectContent& content = fixture().content;
    const double start = content.meta.duration / 2;
    Rect hint;
    const auto frame = readFrameNear(content, start, {.native = true});
    for (const TextLine& line : recognizeTextLines(frame->image, std::nullopt, false))
        if (line.text == "Invoice 8")
            hint = line.rect;
    ThreadPool helpers(1, "Bench.Helper");
    const double work = processSeconds();
    std::size_t frames = 0;
    for (auto _ : state)
        frames += trackText("Invoice 8", hint, start, content, {}, {}, state.range(0) > 1 ? &helpers : nullptr).size();
    reportWork(state, processSeconds() - work);
    state.counters["wall_ms_per_frame"] =
        benchmark::Counter(double(frames) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeFollow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
