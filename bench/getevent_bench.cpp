// Reading the phone's own touches: "getevent -l" lines of a two-finger gesture, as adb
// hands them over in 64 KiB chunks, split into lines and parsed into touches, on one
// core. The peer splits and trims the same chunks into lines without parsing them, the
// least any reader of the stream does. Target: at least 1 M lines a second ("lines_per_s").
//
// Usage: taskset -c 0 getevent_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "model/phone/GeteventParser.h"
#include "platform/core/TextScanning.h"

namespace {

using namespace mirovan;

constexpr std::size_t kChunkBytes = 64 * 1024;

const std::string kPanel = "add device 1: /dev/input/event2\n"
                           "  ABS_MT_SLOT : value 0, min 0, max 9\n"
                           "  ABS_MT_POSITION_X : value 0, min 0, max 1079, fuzz 0\n"
                           "  ABS_MT_POSITION_Y : value 0, min 0, max 2399, fuzz 0\n";

// A pinch: two fingers down, moving apart over `steps` reports, then lifted.
std::string pinch(int steps) {
    std::string stream;
    char line[96];
    const auto add = [&](const char* kind, const char* code, int value) {
        std::snprintf(line, sizeof line, "/dev/input/event2: %-8s %-20s %08x\n", kind, code, value);
        stream += line;
    };
    for (int step = 0; step < steps; ++step) {
        for (int finger = 0; finger < 2; ++finger) {
            add("EV_ABS", "ABS_MT_SLOT", finger);
            if (step == 0)
                add("EV_ABS", "ABS_MT_TRACKING_ID", 100 + finger);
            const int spread = finger == 0 ? -step : step;
            add("EV_ABS", "ABS_MT_POSITION_X", 540 + spread % 500);
            add("EV_ABS", "ABS_MT_POSITION_Y", 1200 + spread % 1100);
        }
        add("EV_SYN", "SYN_REPORT", 0);
    }
    for (int finger = 0; finger < 2; ++finger) {
        add("EV_ABS", "ABS_MT_SLOT", finger);
        add("EV_ABS", "ABS_MT_TRACKING_ID", -1);
    }
    add("EV_SYN", "SYN_REPORT", 0);
    return stream;
}

std::vector<std::string> chunks(const std::string& stream) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < stream.size(); at += kChunkBytes)
        pieces.push_back(stream.substr(at, kChunkBytes));
    return pieces;
}

// Splits the chunks into trimmed lines, a line cut between chunks joined first, and hands
// each to `take`; answers the count of lines.
template <class Take>
std::size_t eachLine(const std::vector<std::string>& pieces, Take&& take) {
    std::string pending;
    std::size_t lines = 0;
    for (const std::string& piece : pieces) {
        pending += piece;
        std::size_t start = 0;
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            take(trimmedWhitespace(std::string_view(pending).substr(start, end - start)));
            ++lines;
            start = end + 1;
        }
        pending.erase(0, start);
    }
    return lines;
}

const std::vector<std::string>& gesture() {
    static const std::vector<std::string> pieces = chunks(pinch(40'000));
    return pieces;
}

void GeteventLinesParsed(benchmark::State& state) {
    const auto& pieces = gesture();
    std::size_t lines = 0, touches = 0;
    for (auto _ : state) {
        GeteventParser parser(GeteventParser::parseCapabilities(kPanel));
        lines += eachLine(pieces, [&](std::string_view line) { touches += parser.parseEventLine(line).size(); });
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    state.counters["touches_per_iteration"] = double(touches) / double(state.iterations());
}

void GeteventLinesSplitOnly(benchmark::State& state) {
    const auto& pieces = gesture();
    std::size_t lines = 0, bytes = 0;
    for (auto _ : state)
        lines += eachLine(pieces, [&](std::string_view line) { bytes += line.size(); });
    benchmark::DoNotOptimize(bytes);
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}

BENCHMARK(GeteventLinesParsed)->Unit(benchmark::kMillisecond);
BENCHMARK(GeteventLinesSplitOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
