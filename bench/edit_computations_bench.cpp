// The edit computations on long recordings: suggesting zooms and polishing a 30-minute
// recording log, and rebuilding the sound of a 10-minute edit (the wait between an edit
// and hearing it).
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/project/audio/AudioGainEnvelope.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/EditPolish.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/audio/Waveform.h"
#include "model/project/zoom/ZoomSuggestion.h"

namespace {

using namespace mirovan;

constexpr int kSamples = 108'000;  // 30 minutes at 60 samples a second
constexpr double kThirtyMinutes = kSamples / 60.0;

// Taps every few seconds with occasional swipes and bursts of typing, and quiet minutes
// in between, as a long demo recording has.
std::vector<LiveSample> thirtyMinuteSamples() {
    std::vector<LiveSample> samples;
    samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        LiveSample sample;
        sample.time = i / 60.0;
        const int second = i / 60;
        const int tick = i % 60;
        const bool quietMinute = (second / 60) % 4 == 3;
        const bool typing = (second / 20) % 6 == 5;
        if (!quietMinute) {
            sample.pointer = Point{0.2 + 0.6 * std::fmod(second * 0.37, 1.0),
                                   typing ? 0.8 : 0.15 + 0.4 * std::fmod(second * 0.61, 1.0)};
            if (typing)
                sample.isPressed = tick % 20 < 4;
            else if (second % 3 == 0)
                sample.isPressed = tick < 6;
            if (second % 17 == 0 && tick < 20) {  // a swipe
                sample.isPressed = true;
                sample.pointer->y -= tick * 0.01;
            }
        }
        samples.push_back(sample);
    }
    return samples;
}

void BM_ZoomSuggestion(benchmark::State& state) {
    const auto samples = thirtyMinuteSamples();
    std::size_t blocks = 0;
    for (auto _ : state) {
        auto gestures = LiveSamples::touchGestures(samples);
        auto zooms = suggestZoomBlocks(gestures, {}, kThirtyMinutes);
        blocks = zooms.size();
        benchmark::DoNotOptimize(zooms.data());
    }
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_ZoomSuggestion)->Unit(benchmark::kMillisecond);

void BM_AutomaticPolish(benchmark::State& state) {
    const auto samples = thirtyMinuteSamples();
    std::vector<double> keystrokes;
    for (int i = 0; i < 2000; ++i)  // bursts of 20 keys every 18 s
        keystrokes.push_back((i / 20) * 18.0 + (i % 20) * 0.3);
    ProjectEdits edits;
    edits.slices = {ClipSlice{.start = 0, .end = kThirtyMinutes}};
    for (int i = 0; i < 60; ++i)
        edits.zooms.push_back(ZoomBlock{.start = i * 30.0, .end = i * 30.0 + 3, .isManual = i % 2 == 0});
    std::size_t slices = 0;
    for (auto _ : state) {
        auto result = polished(edits, samples, keystrokes, std::nullopt, true, kThirtyMinutes);
        slices = result.slices.size();
        benchmark::DoNotOptimize(result.slices.data());
    }
    state.counters["slices"] = static_cast<double>(slices);
}
BENCHMARK(BM_AutomaticPolish)->Unit(benchmark::kMillisecond);

// Ten minutes of stereo phone sound and mono voice at 48 kHz, cut into 30 slices of which
// every third plays at speed 3 (the sped-up pauses).
struct TenMinuteTracks {
    static constexpr double rate = 48000;
    static constexpr int64_t frames = 10 * 60 * 48000;
    std::vector<int16_t> phone;
    std::vector<int16_t> voice;
    std::vector<ClipSlice> slices;

    TenMinuteTracks() : phone(static_cast<std::size_t>(frames) * 2), voice(static_cast<std::size_t>(frames)) {
        for (int64_t i = 0; i < frames; ++i) {
            phone[static_cast<std::size_t>(2 * i)] = static_cast<int16_t>(8000 * std::sin(i * 0.031));
            phone[static_cast<std::size_t>(2 * i + 1)] = static_cast<int16_t>(8000 * std::sin(i * 0.029));
            voice[static_cast<std::size_t>(i)] = static_cast<int16_t>(12000 * std::sin(i * 0.013) * std::sin(i * 0.0001));
        }
        for (int i = 0; i < 30; ++i)
            slices.push_back(ClipSlice{.start = i * 20.0, .end = i * 20.0 + 20, .speed = i % 3 == 2 ? 3.0 : 1.0});
    }
    TrackChannel phoneChannel(int channel) const { return {phone, frames, 2, channel, false, 0, rate}; }
    TrackChannel voiceChannel() const { return {voice, frames, 1, 0, true, 0, rate}; }
};

// The three channels laid through the cut, stretched where sped up.
void BM_AudioEnvelopes(benchmark::State& state) {
    const TenMinuteTracks tracks;
    for (auto _ : state) {
        for (const auto& channel : {tracks.phoneChannel(0), tracks.phoneChannel(1), tracks.voiceChannel()}) {
            auto out = audioGainEnvelope(tracks.slices, channel, TenMinuteTracks::rate);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["outputSeconds"] = EditTimeline{tracks.slices}.outputDuration();
}
BENCHMARK(BM_AudioEnvelopes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole rebuild as the mix-down does it: the envelopes, the phone lane turned down,
// the voice enhanced and levelled, mixed and interleaved.
void BM_AudioRebuild(benchmark::State& state) {
    const TenMinuteTracks tracks;
    constexpr double rate = TenMinuteTracks::rate;
    for (auto _ : state) {
        auto mixLeft = audioGainEnvelope(tracks.slices, tracks.phoneChannel(0), rate);
        auto mixRight = audioGainEnvelope(tracks.slices, tracks.phoneChannel(1), rate);
        applyGainClipped(0.8f, mixLeft, mixRight);
        auto spoken =
            blockLevels(noiseGate(highPassFilter(audioGainEnvelope(tracks.slices, tracks.voiceChannel(), rate), rate), rate));
        mixIntoBuffer(spoken, spoken, mixLeft, mixRight);
        auto interleaved = interleaveStereo(0, static_cast<int64_t>(mixLeft.size()), mixLeft, mixRight);
        benchmark::DoNotOptimize(interleaved.data());
    }
    state.counters["outputSeconds"] = EditTimeline{tracks.slices}.outputDuration();
}
BENCHMARK(BM_AudioRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
