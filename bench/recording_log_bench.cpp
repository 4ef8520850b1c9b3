// Writing and reading the recording log of a 30-minute recording (60 samples a second),
// as the recording session rewrites it every few seconds and the editor loads it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/project/recording/RecordingLog.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Uuid.h"

namespace {

using namespace mirovan;

constexpr int kSamples = 108'000;

RecordingLog thirtyMinuteLog() {
    RecordingLog log;
    log.samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        LiveSample sample;
        sample.time = i / 60.0;
        sample.focus = {0.5 + 0.1 * std::sin(i * 0.001), 0.5 + 0.1 * std::cos(i * 0.0013)};
        sample.zoom = 1 + 0.8 * ((i / 600) % 2);
        if (i % 7 != 0)
            sample.pointer = Point{0.3 + (i % 300) / 1000.0, 0.6 - (i % 500) / 1700.0};
        sample.isPressed = (i / 30) % 5 == 0;
        sample.isResting = !sample.isPressed;
        log.samples.push_back(sample);
    }
    for (int i = 0; i < 40; ++i)
        log.flags.push_back(i * 45.25);
    for (int i = 0; i < 2000; ++i)
        log.keystrokes.push_back(i * 0.9137);
    return log;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::filesystem::path benchFile() {
    static const auto path = std::filesystem::temp_directory_path() / ("mirovan-bench-" + Uuid::random().text() + ".json");
    return path;
}

void BM_RecordingLogEncodeAndWrite(benchmark::State& state) {
    const auto log = thirtyMinuteLog();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = writeRecordingLogText(log);
        bytes = text.size();
        replaceFileAtomically(benchFile(), text);
    }
    state.counters["fileMB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peakRSS_MB"] = peakMegabytes();
}
BENCHMARK(BM_RecordingLogEncodeAndWrite)->Unit(benchmark::kMillisecond);

// The same log through the general tree writer, for comparison.
void BM_RecordingLogTreeEncode(benchmark::State& state) {
    const auto log = thirtyMinuteLog();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeJson(encodeJson(log)));
    state.counters["peakRSS_MB"] = peakMegabytes();
}
BENCHMARK(BM_RecordingLogTreeEncode)->Unit(benchmark::kMillisecond);

void BM_RecordingLogReadAndDecode(benchmark::State& state) {
    replaceFileAtomically(benchFile(), writeRecordingLogText(thirtyMinuteLog()));
    for (auto _ : state) {
        std::ifstream file(benchFile(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        auto log = decodeJson<RecordingLog>(parseJson(text.str()));
        benchmark::DoNotOptimize(log.samples.data());
    }
    state.counters["peakRSS_MB"] = peakMegabytes();
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_RecordingLogReadAndDecode)->Unit(benchmark::kMillisecond);

// The parse alone, to tell parsing and decoding apart.
void BM_RecordingLogParseOnly(benchmark::State& state) {
    const std::string text = writeRecordingLogText(thirtyMinuteLog());
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text));
}
BENCHMARK(BM_RecordingLogParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
