// The sound of an export: mixing down a 10-minute edit (phone sound, an enhanced voice,
// tap clicks and looping, ducked music) from the raw tracks of its bundle, at the export
// rate and at the editor's preview rate. The mix runs before the first frame is written,
// so its time adds directly to every export's wait.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "media/project/MixLanes.h"
#include "media/project/ProjectAudioMixer.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/audio/TapClickTrack.h"

namespace {

using namespace mirovan;
namespace fs = std::filesystem;

constexpr double kOutputSeconds = 600;
constexpr int kRate = 48000;

fs::path temporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "mirovan-mixdown-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// Ten-second pieces with two seconds cut after each; every sixth piece plays at 1.5x
// and every seventh at half speed, until the edit is ten minutes long.
std::vector<ClipSlice> tenMinuteCut() {
    std::vector<ClipSlice> slices;
    double output = 0;
    for (int i = 0; output < kOutputSeconds; ++i) {
        ClipSlice slice;
        slice.start = 12.0 * i;
        slice.speed = i % 6 == 5 ? 1.5 : i % 7 == 6 ? 0.5 : 1;
        const double length = std::min(10.0 / slice.speed, kOutputSeconds - output);
        slice.end = slice.start + length * slice.speed;
        output += length;
        slices.push_back(slice);
    }
    return slices;
}

// Headerless 16-bit frames: a few tones with a little noise, `channels` per frame.
AudioTrackInfo writeRawTrack(const ProjectBundle& bundle, const std::string& name, int channels, double seconds) {
    const auto frames = static_cast<int64_t>(seconds * kRate);
    std::ofstream out(bundle.recordingFile(name).full(), std::ios::binary);
    std::vector<int16_t> chunk;
    uint32_t noise = 12345;
    for (int64_t f = 0; f < frames; ++f) {
        noise = noise * 1664525u + 1013904223u;
        const double t = static_cast<double>(f) / kRate;
        const double speech = (std::fmod(t, 3.0) < 2.0 ? 1.0 : 0.05) * std::sin(2 * M_PI * 180 * t);
        for (int c = 0; c < channels; ++c)
            chunk.push_back(static_cast<int16_t>(9000 * speech + 3000 * std::sin(2 * M_PI * (440 + 110 * c) * t) +
                                                 static_cast<int>(noise >> 24) - 128));
        if (chunk.size() >= 1 << 16) {
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * 2));
            chunk.clear();
        }
    }
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * 2));
    return AudioTrackInfo{name, 0, double(kRate), channels, frames};
}

// A two-minute 16-bit stereo WAV song.
void writeSong(const fs::path& file) {
    constexpr uint32_t frames = 120 * kRate;
    constexpr uint32_t dataBytes = frames * 4;
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(2);
    put32(kRate);
    put32(kRate * 4);
    put16(4);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    std::vector<int16_t> chunk;
    for (uint32_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kRate;
        chunk.push_back(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 220 * t)));
        chunk.push_back(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 330 * t)));
        if (chunk.size() >= 1 << 16) {
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * 2));
            chunk.clear();
        }
    }
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * 2));
}

struct TenMinuteProject {
    fs::path root = temporaryFolder();
    ProjectContent content;
    ProjectEdits edits;

    TenMinuteProject() {
        ProjectBundle bundle(root / "Bench.mirovan");
        bundle.createRecordingDirectory();
        fs::create_directories(bundle.musicFolder());
        content.bundle = bundle;
        edits.slices = tenMinuteCut();
        const double recorded = edits.slices.back().end + 1;
        content.audio = writeRawTrack(bundle, "audio.pcm", 2, recorded);
        content.voice = writeRawTrack(bundle, "voice.pcm", 1, recorded);
        writeSong(bundle.musicFolder() / "ABCDEF12-song.wav");

        // A tap every two seconds at 60 samples a second.
        for (int i = 0; i < static_cast<int>(recorded * 60); ++i) {
            LiveSample sample;
            sample.time = i / 60.0;
            sample.pointer = Point{0.5, 0.5};
            sample.isPressed = i % 120 < 6;
            content.log.samples.push_back(sample);
        }

        edits.audio.voice.enhances = true;
        edits.audio.clicks = AudioLane{0.8, false, false};
        MusicTrack music;
        music.file = "ABCDEF12-song.wav";
        music.volume = 0.6;
        music.loops = music.fadesIn = music.fadesOut = music.ducks = true;
        edits.audio.music = music;
    }
    ~TenMinuteProject() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

TenMinuteProject* project = nullptr;

void BM_MixDownTenMinutes(benchmark::State& state) {
    const double rate = static_cast<double>(state.range(0));
    size_t length = 0;
    for (auto _ : state) {
        auto mixed = ProjectAudioMixer::mix(project->content, project->edits, rate);
        if (!mixed) {
            state.SkipWithError("the mix came out empty");
            return;
        }
        length = mixed->first.size();
        benchmark::DoNotOptimize(mixed->first.data());
    }
    state.counters["output_s"] = static_cast<double>(length) / rate;
    // Seconds of soundtrack mixed per second of work.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(length) / rate * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixDownTenMinutes)->Arg(48000)->Arg(24000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lanes one by one at the export rate, to show where the mix spends its time.
void BM_MixDownLane(benchmark::State& state) {
    const ProjectContent& content = project->content;
    const ProjectEdits& edits = project->edits;
    const auto length = static_cast<size_t>(EditTimeline{edits.slices}.outputDuration() * kRate);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(ProjectAudioMixer::phoneLane(content, edits, kRate));
            break;
        case 1:
            benchmark::DoNotOptimize(ProjectAudioMixer::voiceLane(content, edits, kRate));
            break;
        case 2: {
            const EditTimeline timeline{edits.slices};
            benchmark::DoNotOptimize(tapClickTrack(tapClickTimes(LiveSamples::tapEvents(content.log.samples), timeline),
                                                   timeline.outputDuration(), kRate));
            break;
        }
        default: {
            // The song is read as the mix goes: the whole edit, in the mix's pieces.
            std::string problem;
            const auto samples = static_cast<int64_t>(length);
            auto music = MusicLane::open(content, *edits.audio.music, kRate, samples, [] {}, problem);
            std::vector<float> left(4096), right(4096);
            for (int64_t first = 0; music && first < samples; first += static_cast<int64_t>(left.size()))
                music->render(first, left, right);
            benchmark::DoNotOptimize(left.data());
        }
        }
    }
}
BENCHMARK(BM_MixDownLane)
    ->ArgName("phone0_voice1_clicks2_music3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TenMinuteProject fixture;
    project = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
