// Text following's backward pass reads the recording newest first, window by window,
// against the plain forward decode of the same frames at the same size.
// Pinned to two cores:  taskset -c 0,1 build/test/bench/text_follow_bench
#include <benchmark/benchmark.h>

#include "ProcessSeconds.h"
#include "analysis/smartmask/AnalysisFrames.h"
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

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
