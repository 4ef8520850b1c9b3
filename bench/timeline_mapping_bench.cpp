// Placing the blocks of a long edit on the timeline: 1,000 blocks mapped from recording
// to edited time through 400 slices, against the same through one slice (the prefix-sum
// maps should keep the ratio small), and the slice walk that every map did before.
#include <benchmark/benchmark.h>

#include "editor/timeline/TimelineMap.h"
#include "model/project/edit/EditTimeline.h"

namespace {

using namespace mirovan;

constexpr int kBlocks = 1000;

std::vector<ClipSlice> slicesOver(int count, double duration) {
    std::vector<ClipSlice> slices;
    const double step = duration / count;
    for (int i = 0; i < count; ++i) {
        ClipSlice slice;
        slice.start = i * step;
        slice.end = i * step + step * 0.8;  // a cut after every slice
        slice.speed = i % 3 == 0 ? 2 : 1;
        slices.push_back(slice);
    }
    return slices;
}

std::vector<double> blockTimes(double duration) {
    std::vector<double> times;
    for (int i = 0; i < 2 * kBlocks; ++i)
        times.push_back(duration * i / (2 * kBlocks));
    return times;
}

template <class Map>
void mapBlocks(benchmark::State& state, int sliceCount) {
    constexpr double kHour = 3600;
    const auto slices = slicesOver(sliceCount, kHour);
    const auto times = blockTimes(kHour);
    for (auto _ : state) {
        const Map map{slices};
        double sum = 0;
        for (double t : times)
            sum += map.clampedOutputTime(t);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PrefixSumsOneSlice(benchmark::State& state) { mapBlocks<TimelineMap>(state, 1); }
void BM_PrefixSums400Slices(benchmark::State& state) { mapBlocks<TimelineMap>(state, 400); }
void BM_SliceWalk400Slices(benchmark::State& state) { mapBlocks<EditTimeline>(state, 400); }

BENCHMARK(BM_PrefixSumsOneSlice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefixSums400Slices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliceWalk400Slices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
