// The log window against its peer on the same stream. The fake phone, on the real adb
// server, writes a burst of 100,000 log lines (multi-byte characters, 4 KiB writes); the
// window's model reads it until the last line is in, and as the peer `adb logcat` sends
// the same burst to /dev/null. Also timed: the main thread's share of one 100-line chunk,
// and one filter keystroke over the 3,000 lines held. Targets: the burst within 1.2x of
// the peer, at most 1 ms per chunk, at most 2 ms per keystroke, memory growth at most
// 20 MB (the "rss_growth_mb" counter).
//
// Usage: taskset -c 0,1 logcat_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <fstream>

#include "device/viewer/AndroidAppControl.h"
#include "fakes/ConnectedFakePhone.h"
#include "device/viewer/LogcatListModel.h"
#include "device/viewer/LogcatModel.h"
#include "device/viewer/LogcatLines.h"
#include "device/viewer/LogcatSource.h"

namespace {

using namespace mirovan;

constexpr int kBurstLines = 100'000;

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A phone whose logcat writes the burst and ends.
struct BurstPhone {
    BurstPhone() {
        fake.device.longRunningShell = [this](const std::string& line, testing::FakeADBStream& stream) {
            if (!line.starts_with("logcat"))
                return false;
            for (size_t at = 0; at < burst.size(); at += 4096)
                if (!fake.device.writeShellOutput(stream, std::string_view(burst).substr(at, 4096)))
                    return true;
            fake.device.writeShellOutput(stream, "END\n");
            stream.close();
            return true;
        };
    }
    testing::ConnectedFakePhone fake;
    const std::string burst = logcattest::logcatLines(1, kBurstLines);
};

void BurstIntoLogWindow(benchmark::State& state) {
    BurstPhone phone;
    auto& fake = phone.fake;
    PhoneDemoPreparation demo{fake.main, fake.workers, fake.settings};
    std::optional<AndroidTarget> active = AndroidTarget{fake.adb.client(), fake.device.serial()};
    AndroidAppControl control{fake.workers, demo, [&] { return active; }};
    LogcatSourceOf<AndroidAppControl> source(control);
    LogcatModel log(fake.main);
    log.followsApp = false;
    const double before = residentMegabytes();
    double peak = before;
    for (auto _ : state) {
        log.clear();
        log.start(source);
        if (!fake.main.runUntil([&] { return !log.lines().empty() && log.lines().back().text == "END"; },
                                std::chrono::seconds(120)))
            state.SkipWithError("the burst did not arrive");
        peak = std::max(peak, residentMegabytes());
        log.stop();
    }
    state.counters["rss_growth_mb"] = peak - before;
}

void BurstToDevNull(benchmark::State& state) {
    BurstPhone phone;
    auto& fake = phone.fake;
    const ADBClient adb = fake.adb.client();
    const std::string command = "'" + adb.executable.string() + "' -s '" + fake.device.serial() +
                                "' shell logcat -v time -T 200 > /dev/null";
    for (auto _ : state)
        ProcessRunner().runBlocking("/bin/sh", {"-c", command}, adb.environment);
}

void MainThreadPerChunkOf100Lines(benchmark::State& state) {
    ManualExecutor main;
    LogcatModel log(main);
    log.append(logcattest::logcatLines(1, 3000));
    const std::string chunk = logcattest::logcatLines(3001, 100);
    for (auto _ : state)
        log.append(chunk);
}

void FilterKeystrokeOver3000Lines(benchmark::State& state) {
    ManualExecutor main;
    LogcatModel log(main);
    log.append(logcattest::logcatLines(1, 3000));
    LogcatListModel rows(log);
    bool longer = false;
    for (auto _ : state) {
        log.filter = longer ? "zeile 12" : "zeile 1";
        rows.sync();
        longer = !longer;
        benchmark::DoNotOptimize(rows.rowCount());
    }
}

BENCHMARK(BurstIntoLogWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BurstToDevNull)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(MainThreadPerChunkOf100Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(FilterKeystrokeOver3000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
