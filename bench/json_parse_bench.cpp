// Parsing an honest 2 MB project.json with our parser, against simdjson's DOM parser
// (which did this job before) timed in the same run on the same text.
// Run pinned: taskset -c 0,1 build/test/bench/json_parse_bench
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <chrono>

#include "EditDocuments.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonNode.h"

namespace {

using namespace mirovan;

// A worked-over project with masks followed through 72 seconds: about 2 MB.
std::string honestProjectText() { return writeJson(encodeJson(documentWithFollowedMasks(1.2))); }

template <class Parse>
double bestSeconds(const Parse& parse) {
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        const auto start = std::chrono::steady_clock::now();
        parse();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_ParseHonestProject(benchmark::State& state) {
    const std::string text = honestProjectText();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        ours = bestSeconds([&] {
            ParsedJson parsed(text);
            benchmark::DoNotOptimize(parsed.root().size());
        });
        peer = bestSeconds([&] {
            simdjson::dom::parser parser;
            simdjson::dom::element root;
            if (parser.parse(text).get(root))
                state.SkipWithError("simdjson refused the text");
            benchmark::DoNotOptimize(root.type());
        });
    }
    state.counters["fileMB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["oursMBps"] = static_cast<double>(text.size()) / 1e6 / ours;
    state.counters["simdjsonMBps"] = static_cast<double>(text.size()) / 1e6 / peer;
    state.counters["oursOverSimdjson"] = ours / peer;
}
BENCHMARK(BM_ParseHonestProject)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
