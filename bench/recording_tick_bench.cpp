// The recording tick against its own sampling: a recording session ticks 60 times a
// second of virtual time, checkpointing meta.json and the media indexes every 2 s and the
// whole event log every 6 s, while the phone's packets and sound reach its writers. The
// peer samples the same stage into a log and nothing else. Each reports the 99th
// percentile and the longest tick in microseconds; the documents are written on their
// own thread, so the tick must stay close to its sampling (target: p99 at most 2 ms).
// Run pinned to two cores: taskset -c 0,1 recording_tick_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "media/recording/ProjectSession.h"
#include "media/recording/RecordingFakes.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/Uuid.h"

using namespace mirovan;

namespace {

constexpr double kTick = 1.0 / 60;

// A driver whose ticks the benchmark gives by hand.
class HandDrivenLink final : public DisplayLinkDriver {
public:
    explicit HandDrivenLink(FrameCallback onFrame, FrameCallback& slot) { slot = std::move(onFrame); }
    void start() override { m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }

private:
    bool m_running = false;
};

// The live stage of a demo: the phone centred, the pointer circling over it, pressing
// now and then.
struct DemoStage {
    Appearance look;
    ResolvedFrame frame{ResolvedFrame::Generic{GenericFrameStyle{0, 0.14, FrameFinish::graphite}, std::nullopt}};
    double time = 0;
    StageRecordingSource source{LiveStage{
        [] { return StageCamera{}; }, [] { return true; }, [] { return true; }, [this] { return look; },
        [] { return std::optional<VideoFrameRef>(); }, [] { return Size{1080, 2400}; },
        [this](const Appearance&) { return frame; }, [](const Appearance&) { return BackgroundPictures{}; },
        [](const Appearance&, const RecordingScene&) { return std::vector<AmbientOverlay>{}; }}};

    DemoStage() {
        source.setScene(RecordingScene::layout(look, frame, {1280, 800}, {1080, 2400}));
        source.setPointer([this]() -> std::optional<CanvasPointer> {
            CanvasPointer pointer;
            pointer.point = Point{640 + 100 * std::cos(time), 400 + 200 * std::sin(time)};
            pointer.isPressed = std::fmod(time, 3) < 0.5;
            pointer.isResting = false;
            return pointer;
        });
    }
};

struct Percentiles {
    double p99 = 0;
    double longest = 0;
};

Percentiles percentiles(std::vector<double> microseconds) {
    std::sort(microseconds.begin(), microseconds.end());
    const size_t at = std::min(microseconds.size() - 1, static_cast<size_t>(std::ceil(microseconds.size() * 0.99)) - 1);
    return {microseconds[at], microseconds.back()};
}

Task<void> finish(std::shared_ptr<ProjectSession> session, bool& finished) {
    co_await session->finish();
    finished = true;
}

template <class Work>
double timed(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, const std::vector<double>& ticks) {
    const Percentiles figures = percentiles(ticks);
    state.counters["p99_us"] = figures.p99;
    state.counters["longest_us"] = figures.longest;
}

void RecordingTick(benchmark::State& state) {
    const int ticks = static_cast<int>(state.range(0)) * 60;
    std::vector<double> durations;
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("mirovan-tick-" + Uuid::random().text());
        std::filesystem::create_directories(folder);
        DemoStage stage;
        ManualExecutor main;
        test::FakePhoneFeed phone;
        test::NoCaptureDevices devices;
        DisplayLinkDriver::FrameCallback tick;
        double host = 1000;
        durations.clear();
        {
            auto session = ProjectSession::start(
                stage.source, ProjectBundle(folder / "Bench.mirovan"), 2,
                RecordingServices{main, phone, devices,
                                  [&tick](DisplayLinkDriver::FrameCallback onFrame) {
                                      return std::make_unique<HandDrivenLink>(std::move(onFrame), tick);
                                  },
                                  [&host] { return host; }});
            session->startMedia();
            const std::vector<uint8_t> sound(800 * 4, 0);
            for (int i = 0; i < ticks; ++i) {
                host += kTick;
                stage.time = i * kTick;
                phone.sendAudio(sound, host);
                durations.push_back(timed([&] { tick(kTick); }));
            }
            state.PauseTiming();
            bool finished = false;
            TaskHandle finishing = spawn(main, finish(session, finished));
            main.runUntil([&] { return finished; }, std::chrono::seconds(60));
            state.ResumeTiming();
        }
        std::filesystem::remove_all(folder);
    }
    report(state, durations);
}

void SamplingOnly(benchmark::State& state) {
    const int ticks = static_cast<int>(state.range(0)) * 60;
    std::vector<double> durations;
    for (auto _ : state) {
        DemoStage stage;
        const RecordingScene scene = *stage.source.scene();
        const PhonePlacement placement{scene.stageSize, scene.phoneRect};
        RecordingLog log;
        durations.clear();
        for (int i = 0; i < ticks; ++i) {
            stage.time = i * kTick;
            durations.push_back(timed([&] {
                if (auto sample = stage.source.sample(i * kTick, placement))
                    log.samples.push_back(std::move(*sample));
            }));
        }
        benchmark::DoNotOptimize(log.samples.data());
    }
    report(state, durations);
}

// One minute, and ten, where the event log copied for each write is ten times longer.
BENCHMARK(SamplingOnly)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RecordingTick)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
