// Peak memory of reading a bundle's documents, against the peer that bounds it: the
// document's own size on disk. Each read runs in a child process of its own, so its peak
// is not hidden by an earlier one's. Run pinned: taskset -c 0,1 build/test/bench/document_memory_bench
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <cmath>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EditDocuments.h"
#include "StageSamples.h"
#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonNode.h"
#include "platform/core/WholeFile.h"
#include "platform/core/Uuid.h"

namespace {

using namespace mirovan;

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The growth of the peak resident size while `work` runs in a child, in bytes.
double childPeakGrowth(const std::function<void()>& work) {
    int channel[2];
    if (::pipe(channel) != 0)
        return NAN;
    // Memory the parent freed but kept would be reused by the child unseen.
    ::malloc_trim(0);
    const pid_t child = ::fork();
    if (child == 0) {
        const long before = peakKilobytes();
        try {
            work();
        } catch (const std::exception&) {
        }
        const double growth = static_cast<double>(peakKilobytes() - before) * 1024;
        (void)!::write(channel[1], &growth, sizeof growth);
        ::_exit(0);
    }
    double growth = NAN;
    (void)!::read(channel[0], &growth, sizeof growth);
    ::waitpid(child, nullptr, 0);
    ::close(channel[0]);
    ::close(channel[1]);
    return growth;
}

std::filesystem::path freshBundle() {
    const auto folder = std::filesystem::temp_directory_path() / ("mirovan-bench-" + Uuid::random().text() + ".mirovan");
    std::filesystem::create_directories(folder / "recording");
    return folder;
}

// The whole read's peak against the file's size; and the peak of reading and parsing the
// file alone against that of simdjson's DOM parser, which parsed documents before.
void report(benchmark::State& state, const std::filesystem::path& file, const std::function<void()>& read) {
    double growth = 0, parsing = 0, simdjsonParsing = 0;
    for (auto _ : state) {
        growth = childPeakGrowth(read);
        parsing = childPeakGrowth([&] { ParsedJson parsed(*readWholeFile(file)); });
        simdjsonParsing = childPeakGrowth([&] {
            const std::string text = *readWholeFile(file);
            simdjson::dom::parser parser;
            simdjson::dom::element root;
            if (parser.parse(text).get(root))
                return;
        });
    }
    const auto size = static_cast<double>(std::filesystem::file_size(file));
    state.counters["fileMB"] = size / 1e6;
    state.counters["peakGrowthMB"] = growth / 1e6;
    state.counters["peakOverFileSize"] = growth / size;
    state.counters["parseOverSimdjson"] = parsing / simdjsonParsing;
}

// Reading a 15 MB project.json whose slices are `piece` over and over, then `last`.
void reportProjectOfRepeatedSlices(benchmark::State& state, std::string_view piece, std::string_view last) {
    const auto bundle = freshBundle();
    std::string text = "{\"slices\":[";
    while (text.size() < 15'000'000)
        text += piece;
    text.append(last).append("]}");
    replaceFileAtomically(bundle / "project.json", text);
    report(state, bundle / "project.json", [&] { ProjectBundle::readEdits(ProjectBundle(bundle).editsFile()); });
    std::filesystem::remove_all(bundle);
}

// The densest texts: every value costs a word (4 bytes) of the parser's record however
// short its text, a number of many digits or a large power three. Our own writer can write some of them from a valid
// document (a followed mask's zero rectangles), so none is refused for its density; the
// size limit of each document bounds them.
void BM_ProjectOfEmptyArrays(benchmark::State& state) { reportProjectOfRepeatedSlices(state, "[],", "[]"); }
BENCHMARK(BM_ProjectOfEmptyArrays)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ProjectOfEmptyObjects(benchmark::State& state) { reportProjectOfRepeatedSlices(state, "{},", "{}"); }
BENCHMARK(BM_ProjectOfEmptyObjects)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ProjectOfZeros(benchmark::State& state) { reportProjectOfRepeatedSlices(state, "0,", "0"); }
BENCHMARK(BM_ProjectOfZeros)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ProjectOfEmptyStrings(benchmark::State& state) { reportProjectOfRepeatedSlices(state, "\"\",", "\"\""); }
BENCHMARK(BM_ProjectOfEmptyStrings)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ProjectOfEmptyKeys(benchmark::State& state) {
    reportProjectOfRepeatedSlices(state, "{\"\":0},", "{\"\":0}");
}
BENCHMARK(BM_ProjectOfEmptyKeys)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ProjectOfShortFractions(benchmark::State& state) { reportProjectOfRepeatedSlices(state, "0.5,", "0.5"); }
BENCHMARK(BM_ProjectOfShortFractions)->Iterations(1)->Unit(benchmark::kMillisecond);
// The shortest numbers that need 64 bits of record: powers beyond what a word holds.
void BM_ProjectOfLargePowers(benchmark::State& state) { reportProjectOfRepeatedSlices(state, "1e99,", "1e99"); }
BENCHMARK(BM_ProjectOfLargePowers)->Iterations(1)->Unit(benchmark::kMillisecond);
// Arrays nested as deep as allowed (the slices are two levels down already), over and over.
void BM_ProjectOfDeepNesting(benchmark::State& state) {
    const std::string nested = std::string(kMaxJsonDepth - 2, '[') + std::string(kMaxJsonDepth - 2, ']');
    reportProjectOfRepeatedSlices(state, nested + ",", nested);
}
BENCHMARK(BM_ProjectOfDeepNesting)->Iterations(1)->Unit(benchmark::kMillisecond);

// An honest project.json, the peer of the ones above: a ten-minute project with five
// followed masks.
void BM_TenMinuteProject(benchmark::State& state) {
    const auto bundle = freshBundle();
    ProjectBundle::writeEdits(tenMinuteProject(), ProjectBundle(bundle).editsFile());
    report(state, bundle / "project.json", [&] { ProjectBundle::readEdits(ProjectBundle(bundle).editsFile()); });
    std::filesystem::remove_all(bundle);
}
BENCHMARK(BM_TenMinuteProject)->Iterations(1)->Unit(benchmark::kMillisecond);

// The events.json of a three-hour recording: a stage sample every sixtieth of a second.
void BM_ThreeHourRecordingLog(benchmark::State& state) {
    const auto bundle = freshBundle();
    const RecordingLog log = stageSampleLog(3 * 3600 * 60);
    ProjectBundle(bundle).writeLog(log);
    ProjectBundle::writeMeta(ProjectMeta{}, ProjectBundle(bundle).metaFile());
    ProjectBundle(bundle).writeSegments({});
    report(state, bundle / "recording" / "events.json", [&] { ProjectContent::load(ProjectBundle(bundle)); });
    std::filesystem::remove_all(bundle);
}
BENCHMARK(BM_ThreeHourRecordingLog)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
