// Speech recognition of a voice track against real time, and how soon a stop takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include "ProcessSeconds.h"
#include "analysis/speech/SpeechTranscriber.h"
#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

constexpr int kRate = 48000;
const char* kScript =
    "welcome to the demo. today we open the settings and look at the new screen. "
    "first we tap the button at the top, then we scroll down to the list of messages. "
    "each message shows its time and its sender. now we go back and open the profile page.";

// About 20 s of espeak-ng speech as a mono 48 kHz voice track of a bundle.
struct SpokenRecording {
    test::TemporaryFolder folder;
    ProjectContent content;
    double seconds = 0;

    SpokenRecording() {
        const auto wav = folder / "speech.wav";
        std::filesystem::create_directories(folder / "recording");
        const auto raw = folder.path() / "recording" / "voice.pcm";
        test::speakInto(wav, kScript);
        test::runProgram({"ffmpeg", "-v", "error", "-y", "-i", wav.string(), "-ar", std::to_string(kRate), "-ac", "1",
                          "-f", "s16le", raw.string()});
        const auto frames = static_cast<std::int64_t>(std::filesystem::file_size(raw) / 2);
        seconds = static_cast<double>(frames) / kRate;
        content.bundle = ProjectBundle(folder.path());
        content.voice = AudioTrackInfo{"voice.pcm", 0, kRate, 1, frames};
    }
};

SpokenRecording& recording() {
    static SpokenRecording shared;
    return shared;
}

using bench::processSeconds;

// Seconds of work per second of speech; the target is 0.25 or less on one core. The
// recognition's steps run one after another (the model loads on a thread of its own while
// the caller waits), so the process's processor time is the work done on one core,
// whatever else the machine runs; the wall-clock ratio is given beside it.
void BM_RecogniseAgainstRealTime(benchmark::State& state) {
    const SpokenRecording& spoken = recording();
    double busy = 0;
    double working = 0;
    std::size_t words = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double startWork = processSeconds();
        words = SpeechTranscriber::recogniseVoice(spoken.content, SpeechModel{}, {}).size();
        working += processSeconds() - startWork;
        busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perRun = 1.0 / static_cast<double>(state.iterations()) / spoken.seconds;
    state.counters["audio_s"] = spoken.seconds;
    state.counters["words"] = static_cast<double>(words);
    state.counters["realtime_ratio"] = busy * perRun;
    state.counters["cpu_realtime_ratio"] = working * perRun;
}
BENCHMARK(BM_RecogniseAgainstRealTime)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From a stop requested half-way through a recognition to its end; the target is 100 ms.
void BM_StopDuringRecognition(benchmark::State& state) {
    const SpokenRecording& spoken = recording();
    double worst = 0;
    for (auto _ : state) {
        std::stop_source stop;
        auto running = std::async(std::launch::async, [&] {
            try {
                SpeechTranscriber::recogniseVoice(spoken.content, SpeechModel{}, stop.get_token());
            } catch (const CancelledError&) {
            }
            return std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto asked = std::chrono::steady_clock::now();
        stop.request_stop();
        const auto ended = running.get();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(ended - asked).count());
    }
    state.counters["stop_ms_worst"] = worst;
}
BENCHMARK(BM_StopDuringRecognition)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
