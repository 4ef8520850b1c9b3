// Text following's backward pass reads the recording newest first, window by window,
// against the plain forward decode of the same frames at the same size; a whole follow
// from the middle of the recording, alone on its thread and spread over two; and a follow
// from a minute-long recording's beginning, where the forward pass is nearly all the
// work, timed alone and with its reads made ahead on a helper in the same iteration.
// Pinned to two cores:  taskset -c 0,1 build/test/bench/text_follow_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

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

// A list at 60 frames a second in a 20 s cycle: it scrolls up a pixel a frame, rests, is
// flung up until the followed row is gone, rests, and comes back at 2.7 pixels a frame.
struct ListCycle {
    testing::TemporaryFolder folder;
    ProjectContent content;
    explicit ListCycle(double seconds)
        : content(ProjectContent::load(test::listRecording(
              folder.path(), {.rate = 60,
                              .duration = seconds,
                              .top = "if(lt(mod(t,20),5),160-60*mod(t,20),if(lt(mod(t,20),8),-140,"
                                     "if(lt(mod(t,20),10),-140-500*(mod(t,20)-8),if(lt(mod(t,20),12),-1140,"
                                     "-1140+162.5*(mod(t,20)-12)))))"}))) {}
};

const ProjectContent& listCycle(double seconds) {
    static std::map<double, ListCycle*> made;
    auto& cycle = made[seconds];
    if (!cycle)
        cycle = new ListCycle(seconds);
    return cycle->content;
}

// A follow of a row from the beginning of a list cycle of `range(0)` seconds: serially, and
// with a one-thread helper pool beside this thread. `speedup` is the serial wall time over
// the helped one, measured in the same iteration on the same frames.
void FollowFromStart(benchmark::State& state) {
    const ProjectContent& content = listCycle(double(state.range(0)));
    Rect hint;
    const auto frame = readFrameNear(content, 0, {.native = true});
    for (const TextLine& line : recognizeTextLines(frame->image, std::nullopt, false))
        if (line.text == "Invoice 8")
            hint = line.rect;
    ThreadPool helpers(1, "Bench.Helper");
    using Clock = std::chrono::steady_clock;
    double serialSeconds = 0;
    double helpedSeconds = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const auto began = Clock::now();
        const std::vector<TextSighting> serial = trackText("Invoice 8", hint, 0, content, {});
        const auto between = Clock::now();
        const std::vector<TextSighting> helped = trackText("Invoice 8", hint, 0, content, {}, {}, &helpers);
        const auto ended = Clock::now();
        if (helped != serial)
            state.SkipWithError("the helped follow saw something else than the serial one");
        serialSeconds += std::chrono::duration<double>(between - began).count();
        helpedSeconds += std::chrono::duration<double>(ended - between).count();
        frames += serial.size();
    }
    state.counters["cores"] = double(ThreadPool::usableCoreCount());
    state.counters["serial_ms_per_frame"] = 1000 * serialSeconds / double(std::max<std::size_t>(1, frames));
    state.counters["helped_ms_per_frame"] = 1000 * helpedSeconds / double(std::max<std::size_t>(1, frames));
    state.counters["speedup"] = serialSeconds / std::max(1e-9, helpedSeconds);
}
BENCHMARK(FollowFromStart)->Arg(20)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
