// The smart-mask pipeline on the contract networks: each network timed alone, a tracked
// frame, a pick and a repeated click, and the peak memory of a 10 s and a 60 s follow.
// Pinned to two cores:  taskset -c 0,1 build/release/bench/smart_mask_follow_bench
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/smartmask/ContractModels.h"
#include "analysis/smartmask/DiscRecording.h"
#include "analysis/smartmask/SmartMaskFeatures.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "analysis/smartmask/SmartMaskPrompting.h"
#include "analysis/smartmask/SmartMaskSelector.h"
#include "analysis/smartmask/SmartMaskTracker.h"
#include "analysis/smartmask/SmartMaskTrackerSteps.h"
#include "ProcessSeconds.h"
#include "media/MediaTestSupport.h"
#include "model/mask/SmartMaskMemory.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

struct Fixture {
    testing::TemporaryFolder folder;
    ProjectContent content = testing::makeDiscRecording(folder.path(), 60, 60);
    SmartMaskModelFolder models{[this] {
        testing::installContractModels(folder.path() / "models");
        return folder.path() / "models";
    }()};
    std::shared_ptr<const SmartMaskModels> loaded = models.load();
    QImage frame = readFrameNear(content, 1.0, {})->image;
    SmartMaskFeatures features = SmartMaskFeatures::encode(frame, *loaded);
    SmartMaskPrompt click{1.0, std::nullopt, {{testing::discCentre(1.0), true}}, std::nullopt};
    NamedTensors decoded = runPrompter(click, features, *loaded);
    SmartMaskStep step = encodeMemory(decoded, decoded.at("mask").values(), features.vision, true, *loaded);
};

Fixture& fixture() {
    static Fixture* shared = new Fixture;
    return *shared;
}

void EncoderAlone(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartMaskFeatures::encode(f.frame, *f.loaded));
}
BENCHMARK(EncoderAlone)->Unit(benchmark::kMillisecond);

void PrompterAlone(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(runPrompter(f.click, f.features, *f.loaded));
}
BENCHMARK(PrompterAlone)->Unit(benchmark::kMillisecond);

void PropagatorAlone(benchmark::State& state) {
    auto& f = fixture();
    std::map<int64_t, SmartMaskStep> bank;
    auto memory = assembleMemory(1, false, f.step, bank, 100, f.loaded->timeEncoding);
    for (auto _ : state)
        benchmark::DoNotOptimize(propagateMask(f.features, memory, *f.loaded));
}
BENCHMARK(PropagatorAlone)->Unit(benchmark::kMillisecond);

void MemoryEncoderAlone(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeMemory(f.decoded, f.decoded.at("mask").values(), f.features.vision, false, *f.loaded));
}
BENCHMARK(MemoryEncoderAlone)->Unit(benchmark::kMillisecond);

// A follow over one second (30 frames), per frame: decoding, the three networks, the
// crop refinement of a small object (one more encoder and prompter run) and the rest.
void TrackedFrame(benchmark::State& state) {
    auto& f = fixture();
    size_t frames = 0;
    for (auto _ : state)
        frames += SmartMaskTracker::track(f.click, 1.0, 2.0, f.content, *f.loaded, std::nullopt, {}).frameCount();
    state.counters["per_frame_ms"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate |
                                                                             benchmark::Counter::kInvert);
    state.counters["per_frame_ms"] = benchmark::Counter(
        double(frames) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TrackedFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// A phone's screen recording (1080 x 2340, a busy test picture with a disc on it), where
// preparing the networks' pictures outweighs the contract networks themselves.
struct PhoneRecording {
    testing::TemporaryFolder folder;
    ProjectContent content = [this] {
        ProjectContent made;
        made.bundle = ProjectBundle(folder.path() / "Phone.mirovan");
        made.bundle.createRecordingDirectory();
        test::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1080x2340:rate=30:duration=2", "-c:v", "libx264",
                      "-pix_fmt", "yuv420p", "-g", "30", (made.bundle.recordingFolder() / "video-0.mov").string()});
        made.segments.push_back(VideoSegment{"video-0.mov", 0, 2, 1080, 2340});
        made.meta.duration = 2;
        made.meta.videoSize = {1080, 2340};
        return made;
    }();
};

PhoneRecording& phone() {
    static PhoneRecording* shared = new PhoneRecording;
    return *shared;
}

// The encoder's input made from one analysis frame of the phone recording, in process CPU.
void PhoneImageInput(benchmark::State& state) {
    const QImage frame = readFrameNear(phone().content, 1.0, {})->image;
    const double work = bench::processSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartMaskFeatures::imageInput(frame));
    state.counters["process_cpu_ms"] = 1000 * (bench::processSeconds() - work) / double(state.iterations());
}
BENCHMARK(PhoneImageInput)->Unit(benchmark::kMillisecond);

// A follow of a small object over one second of the phone recording: process CPU per frame.
void TrackedPhoneFrame(benchmark::State& state) {
    auto& f = fixture();
    const SmartMaskPrompt click{0.5, std::nullopt, {{{0.5, 0.5}, true}}, std::nullopt};
    size_t frames = 0;
    const double work = bench::processSeconds();
    for (auto _ : state)
        frames += SmartMaskTracker::track(click, 0.5, 1.5, phone().content, *f.loaded, std::nullopt, {}).frameCount();
    state.counters["process_cpu_ms_per_frame"] = 1000 * (bench::processSeconds() - work) / double(frames);
}
BENCHMARK(TrackedPhoneFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void PickOnANewFrame(benchmark::State& state) {
    auto& f = fixture();
    SmartMaskSelector selector(f.models);
    double time = 2.0;
    for (auto _ : state) {
        time += 1.0 / 30;
        SmartMaskPrompt prompt{time, std::nullopt, {{testing::discCentre(time), true}}, std::nullopt};
        benchmark::DoNotOptimize(selector.select(prompt, f.content));
    }
}
BENCHMARK(PickOnANewFrame)->Unit(benchmark::kMillisecond);

void RepeatedClickOnOneFrame(benchmark::State& state) {
    auto& f = fixture();
    SmartMaskSelector selector(f.models);
    selector.select(f.click, f.content);
    for (auto _ : state)
        benchmark::DoNotOptimize(selector.select(f.click, f.content));
}
BENCHMARK(RepeatedClickOnOneFrame)->Unit(benchmark::kMillisecond);

// Peak resident memory after following `seconds` of the recording, in MiB.
void FollowPeakMemory(benchmark::State& state) {
    auto& f = fixture();
    const double seconds = double(state.range(0));
    for (auto _ : state) {
        auto frames = SmartMaskTracker::track(f.click, 0, seconds, f.content, *f.loaded, std::nullopt, {});
        benchmark::DoNotOptimize(frames.pixels.data());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
        state.counters["result_MiB"] = double(frames.pixels.size()) / (1 << 20);
    }
}
BENCHMARK(FollowPeakMemory)->Arg(10)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
