// Live phone frames through the device viewer: a 1080 x 2400 60 fps stream from the fake
// scrcpy server over the real adb server, decoded by the session and published on the
// viewer's frame hub by its main thread, against the bare decoder on the same stream in
// the same run. Reports the viewer's rate as a share of the bare decoder's, the p95 time
// from a decoded frame to its publication on the hub, and how many frames a 500 ms stall
// of the main thread leaves waiting, and the page faults of each side's run (this
// machine's faults are dear, so fresh memory shows there first).
// Run pinned to two cores: taskset -c 0,1 viewer_frames_bench
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "PhoneScreenStream.h"
#include "services/AnalyticsService.h"
#include "device/android/ScrcpySession.h"
#include "device/viewer/DeviceViewerModel.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/H264TestStream.h"
#include "fakes/PrivateADBServer.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

using namespace mirovan;
using namespace mirovan::testing;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrameCount = 240;

const H264TestStream& phoneStream() {
    static const H264TestStream stream = bench::phoneScreenStream(kFrameCount);
    return stream;
}

// The page faults the process has taken so far.
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// When each frame left the decoder (the recording's feed hears it there, right after
// decoding) and when it was published on the hub, by presentation time in microseconds.
struct FrameTimes {
    std::mutex lock;
    std::map<int64_t, Clock::time_point> decoded;
    std::vector<std::pair<int64_t, Clock::time_point>> published;

    size_t decodedCount() {
        std::lock_guard guard(lock);
        return decoded.size();
    }
    size_t publishedCount() {
        std::lock_guard guard(lock);
        return published.size();
    }
};

struct ViewerRun {
    double rate = 0;        // frames published on the hub per second after the first decoded one
    double p95Millis = 0;   // from the decoder to the hub
    size_t afterStall = 0;  // frames waiting for the main thread after its 500 ms stall
};

// The whole stream through a new viewer; with `stall`, the main thread stops for 500 ms
// once frames flow.
ViewerRun runThroughViewer(const H264TestStream& stream, bool stall) {
    const auto serverFile = std::filesystem::temp_directory_path() /
                            ("mirovan-viewer-bench-server-" + std::to_string(::getpid()) + ".bin");
    std::ofstream(serverFile) << "not really a server";
    FakeADBDevice device;
    device.shellOutput = [](const std::string& line) {
        return line == "getprop ro.build.characteristics" ? std::string("phone\n") : std::string();
    };
    FakeScrcpyServer::Script script;
    script.stream = stream;
    FakeScrcpyServer scrcpy(device, script);
    PrivateADBServer adb;
    if (!adb.connect(device.serial()))
        throw std::runtime_error("the fake phone did not connect");

    ManualExecutor main;
    InMemorySettingsStore settings;
    settings.setString(ScrcpySession::serverPathSetting, serverFile.string());
    AnalyticsService analytics(settings, nullptr);
    const ADBClient client = adb.client();
    std::optional<DeviceViewerModel> viewerSlot;
    DeviceViewerModel& viewer = viewerSlot.emplace(DeviceViewerModel::Services{
        main, settings, analytics, [client] { return client; }, std::filesystem::temp_directory_path(), nullptr});

    FrameTimes times;
    PhoneFeedHandlers recording;
    recording.onFrame = [&times](const VideoFrameRef&, double seconds) {
        const auto now = Clock::now();
        std::lock_guard guard(times.lock);
        times.decoded.emplace(std::llround(seconds * 1e6), now);
    };
    viewer.phoneFeed().attach(recording);
    VideoFrameHub& hub = viewer.frameHub();
    hub.onFrame = [&times, &hub](const VideoFrameRef&) {
        const auto now = Clock::now();
        std::lock_guard guard(times.lock);
        times.published.emplace_back(hub.lastFrame()->presentationTime, now);
    };

    viewer.startConnection();
    ViewerRun run;
    if (stall) {
        if (!main.runUntil([&] { return times.decodedCount() >= 1; }, std::chrono::seconds(60)))
            throw std::runtime_error("no frame arrived");
        const size_t before = times.publishedCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        main.runUntilIdle();
        run.afterStall = times.publishedCount() - before;
    }
    if (!main.runUntil([&] { return times.decodedCount() >= stream.frames.size(); }, std::chrono::seconds(60)))
        throw std::runtime_error("frames were lost");
    main.runUntil([] { return false; }, std::chrono::milliseconds(50));

    std::lock_guard guard(times.lock);
    std::vector<double> latencies;
    for (const auto& [time, at] : times.published)
        if (const auto decoded = times.decoded.find(time); decoded != times.decoded.end())
            latencies.push_back(std::chrono::duration<double, std::milli>(at - decoded->second).count());
    std::sort(latencies.begin(), latencies.end());
    run.p95Millis = latencies.empty() ? 0 : latencies[latencies.size() * 95 / 100];
    // The frames after the first, as for the bare decoder: the first one's decoding (and
    // the decoder's making) lies before the span.
    const double span =
        std::chrono::duration<double>(times.published.back().second - times.decoded.begin()->second).count();
    run.rate = static_cast<double>(times.published.size() - 1) / span;
    viewer.phoneFeed().attach(std::nullopt);
    hub.onFrame = nullptr;
    // As the program's main thread would, let the tasks the viewer cancelled on its way
    // out end, so they let go of its session, and with it of their frames and packets.
    viewerSlot.reset();
    main.runUntilIdle();
    std::filesystem::remove(serverFile);
    return run;
}

// The viewer and the bare decoder on the same stream, alternating.
void BM_FramesThroughViewerAgainstBareDecoder(benchmark::State& state) {
    const H264TestStream& stream = phoneStream();
    double viewerRate = 0, bareRate = 0, p95 = 0;
    long viewerFaults = 0, bareFaults = 0;
    for (auto _ : state) {
        const long beforeViewer = pageFaults();
        const ViewerRun run = runThroughViewer(stream, false);
        const long beforeBare = pageFaults();
        viewerRate += run.rate;
        p95 = std::max(p95, run.p95Millis);
        bareRate += (stream.frames.size() - 1) / bench::decodeWholeStream(stream).secondsAfterFirstFrame;
        viewerFaults += beforeBare - beforeViewer;
        bareFaults += pageFaults() - beforeBare;
    }
    state.counters["viewer_fps"] = viewerRate / state.iterations();
    state.counters["bare_fps"] = bareRate / state.iterations();
    state.counters["vs_bare"] = viewerRate / bareRate;
    state.counters["decoder_to_hub_p95_ms"] = p95;
    state.counters["viewer_faults"] = static_cast<double>(viewerFaults) / state.iterations();
    state.counters["bare_faults"] = static_cast<double>(bareFaults) / state.iterations();
}

// A main thread that stops for 500 ms while frames keep coming finds at most one waiting.
void BM_MainThreadStall(benchmark::State& state) {
    const H264TestStream& stream = phoneStream();
    size_t worst = 0;
    for (auto _ : state)
        worst = std::max(worst, runThroughViewer(stream, true).afterStall);
    state.counters["frames_waiting_after_stall"] = static_cast<double>(worst);
}

}  // namespace

BENCHMARK(BM_FramesThroughViewerAgainstBareDecoder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MainThreadStall)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
