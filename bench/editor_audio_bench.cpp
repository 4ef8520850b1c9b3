// The editor's sound after an edit: mixing a ten-minute programme (phone sound and voice,
// cut into slices with speed changes) down to the editor's 24 kHz mono, against its peer,
// a bare FFmpeg resample of the same recorded samples to the same rate (target: at most
// 2x the peer).
// Run pinned: taskset -c 0,1 build/test/bench/editor_audio_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "editor/model/EditorAudio.h"
#include "media/project/ProjectAudioMixer.h"

namespace {

using namespace mirovan;
namespace fs = std::filesystem;

constexpr double kRecordedSeconds = 660;
constexpr int kRecordedRate = 48000;

// Headerless 16-bit frames of a tone and a little noise, as the recorder writes them.
std::vector<int16_t> tone(int channels) {
    const auto frames = static_cast<std::size_t>(kRecordedSeconds * kRecordedRate);
    std::vector<int16_t> samples(frames * static_cast<std::size_t>(channels));
    std::uint32_t noise = 7;
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(f) / kRecordedRate;
            samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<int16_t>(8000 * std::sin(2 * M_PI * (220 + 110 * c) * t) + static_cast<int>(noise >> 24));
        }
    return samples;
}

struct Recording {
    fs::path root;
    ProjectContent content;
    ProjectEdits edits;
    std::vector<int16_t> phone = tone(2);
    std::vector<int16_t> voice = tone(1);

    Recording() {
        std::string pattern = (fs::temp_directory_path() / "mirovan-editor-audio-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        ProjectBundle bundle(root / "Bench.mirovan");
        bundle.createRecordingDirectory();
        content.bundle = bundle;
        content.audio = write(bundle, "audio.pcm", phone, 2);
        content.voice = write(bundle, "voice.pcm", voice, 1);
        // Ten-second pieces with a second cut after each; every fifth at double speed.
        for (int i = 0; i * 11.0 + 10 <= kRecordedSeconds; ++i)
            edits.slices.push_back({Uuid::random(), i * 11.0, i * 11.0 + 10, i % 5 == 4 ? 2.0 : 1.0, false, false});
    }
    ~Recording() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static AudioTrackInfo write(const ProjectBundle& bundle, const std::string& name,
                                const std::vector<int16_t>& samples, int channels) {
        std::ofstream out(bundle.recordingFile(name).full(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return {name, 0, kRecordedRate, channels, static_cast<int64_t>(samples.size()) / channels};
    }
};

Recording* recording = nullptr;

// What the editor runs 0.15 s after an edit: the mix, then one mono array.
void BM_EditorRemix(benchmark::State& state) {
    for (auto _ : state) {
        auto stereo = ProjectAudioMixer::mix(recording->content, recording->edits, EditorAudio::kSampleRate);
        if (!stereo) {
            state.SkipWithError("the mix came out empty");
            return;
        }
        std::vector<float> mono(stereo->first.size());
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = (stereo->first[i] + stereo->second[i]) * 0.5f;
        benchmark::DoNotOptimize(mono.data());
    }
}
BENCHMARK(BM_EditorRemix)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resamples 16-bit frames of `channels` to 24 kHz mono floats.
std::vector<float> resample(const std::vector<int16_t>& samples, int channels) {
    AVChannelLayout in{};
    AVChannelLayout out{};
    av_channel_layout_default(&in, channels);
    av_channel_layout_default(&out, 1);
    SwrContext* context = nullptr;
    swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_FLT, static_cast<int>(EditorAudio::kSampleRate), &in,
                        AV_SAMPLE_FMT_S16, kRecordedRate, 0, nullptr);
    swr_init(context);
    const int frames = static_cast<int>(samples.size()) / channels;
    std::vector<float> result(static_cast<std::size_t>(swr_get_out_samples(context, frames)));
    auto* output = reinterpret_cast<std::uint8_t*>(result.data());
    const auto* input = reinterpret_cast<const std::uint8_t*>(samples.data());
    const int made = swr_convert(context, &output, static_cast<int>(result.size()), &input, frames);
    result.resize(static_cast<std::size_t>(std::max(0, made)));
    swr_free(&context);
    return result;
}

// The peer: FFmpeg's resampler alone over the same recorded phone sound and voice.
void BM_BareResample(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(resample(recording->phone, 2).data());
        benchmark::DoNotOptimize(resample(recording->voice, 1).data());
    }
}
BENCHMARK(BM_BareResample)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Recording fixture;
    recording = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
