// Text following's backward pass reads the recording newest first, window by window,
// against the plain forward decode of the same frames at the same size.
// Pinned to two cores:  taskset -c 0,1 build/test/bench/text_follow_bench
#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

// Processor time of every thread of the process: the work done, which a busy machine
// stretches less than the wall clock.
double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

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
