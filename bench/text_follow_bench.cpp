// Text following's backward pass reads the recording newest first, window by window,
// against the plain forward decode of the same frames at the same size.
// Pinned to two cores:  taskset -c 0,1 build/test/bench/text_follow_bench
#include <benchmark/benchmark.h>

#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/text/TextFollowing.h"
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

void ForwardDecode(benchmark::State& state) {
    const ProjectContent& content = fixture().content;
    for (auto _ : state) {
        SmartMaskFrameStream frames(content, 0, content.meta.duration, {.maxHeight = 1600.0});
        int count = 0;
        while (auto frame = frames.next())
            ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(ForwardDecode)->Unit(benchmark::kMillisecond);

void BackwardPass(benchmark::State& state) {
    const ProjectContent& content = fixture().content;
    for (auto _ : state) {
        int count = 0;
        readFramesBackward(content, content.meta.duration, [&](const AnalysisFrame&) { ++count; }, nullptr);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BackwardPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
