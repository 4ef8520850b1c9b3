// Writing and reading the recording log of a 30-minute recording (60 samples a second),
// as the recording session rewrites it every few seconds and the editor loads it.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include <sys/resource.h>

#include <cmath>

#include <filesystem>
#include <sstream>

#include "StageSamples.h"
#include "fakes/PeakMemory.h"
#include "model/project/recording/RecordingLog.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Uuid.h"
#include "platform/core/WholeFile.h"

namespace {

using namespace mirovan;

constexpr int kSamples = 108'000;

RecordingLog thirtyMinuteLog() {
    RecordingLog log = stageSampleLog(kSamples);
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

RecordingLog readAndDecode() {
    auto text = readWholeFile(benchFile());
    return decodeJsonDocument<RecordingLog>("events.json", std::move(text).value());
}

// As the editor opens it; the peer is the bare parse of the same bytes below.
void BM_RecordingLogReadAndDecode(benchmark::State& state) {
    replaceFileAtomically(benchFile(), writeRecordingLogText(thirtyMinuteLog()));
    const double fileMegabytes = static_cast<double>(std::filesystem::file_size(benchFile())) / (1 << 20);
    const double peak = mirovan::testing::peakMegabytesOf([] { benchmark::DoNotOptimize(readAndDecode().samples.data()); });
    for (auto _ : state) {
        auto log = readAndDecode();
        benchmark::DoNotOptimize(log.samples.data());
    }
    state.counters["fileMiB"] = fileMegabytes;
    state.counters["peakMiB"] = peak;
    state.counters["peakPerFile"] = peak / fileMegabytes;
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_RecordingLogReadAndDecode)->Unit(benchmark::kMillisecond);

// simdjson's own parse of the same bytes into its document, with nothing built from it.
void BM_RecordingLogBareSimdjsonParse(benchmark::State& state) {
    const std::string text = writeRecordingLogText(thirtyMinuteLog());
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(text).get(root))
            state.SkipWithError("simdjson refused the log");
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_RecordingLogBareSimdjsonParse)->Unit(benchmark::kMillisecond);

// The general way alone (the whole text parsed and checked, nothing decoded), which a
// log takes when it is not in the form the log's own writer gives.
void BM_RecordingLogParseOnly(benchmark::State& state) {
    const std::string text = writeRecordingLogText(thirtyMinuteLog());
    for (auto _ : state)
        benchmark::DoNotOptimize(ParsedJson(text).root());
}
BENCHMARK(BM_RecordingLogParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
