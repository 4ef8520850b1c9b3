/*
 * Enhances a long channel in pieces by keeping the state of the high-pass filter and the gate
 * between calls. Measuring runs two passes over the rendered channel: the first sets the gate's
 * window levels and threshold, the second sends the audio through that gate to find the levelling
 * gain. The measured object then still has its filter and gate at sample 0, ready for the pieces
 * in order.
 */
#include "model/project/audio/VoiceEnhancement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

constexpr std::size_t kLevelBlock = 960;

}  // namespace

VoiceEnhancement::VoiceEnhancement(double sampleRate) {
    const float rc = static_cast<float>(1 / (2 * std::numbers::pi * 80));
    m_highPass.alpha = rc / (rc + static_cast<float>(1 / sampleRate));
    // 48000 Hz gives 960 samples. The result is at least 1, so the gate never divides by zero, and
    // it must match the window in noiseGate.
    int64_t window = saturatingCast<int64_t>(0.02 * sampleRate);
    if (window < 2)
        window = 1;
    m_gate.window = static_cast<std::size_t>(window);
}

void VoiceEnhancement::HighPass::run(std::span<float> samples) {
    for (float& sample : samples) {
        const float in = sample;
        // The very first sample becomes 0, as in highPassFilter; later pieces continue from the
        // stored last input and output.
        sample = started ? alpha * (lastOut + in - lastIn) : 0.0f;
        started = true;
        lastIn = in;
        lastOut = sample;
    }
}

void VoiceEnhancement::Levels::add(std::span<const float> samples) {
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
        if (++filled == window)
            finish();
    }
}

void VoiceEnhancement::Levels::finish() {
    if (filled == 0)
        return;
    // A short last window is divided by its own sample count, as rmsLevels does.
    levels.push_back(std::sqrt(sum / static_cast<double>(filled)));
    sum = 0;
    filled = 0;
}

// The position runs on across pieces and indexes the measured levels, so the samples passed in
// must not exceed the measured length in total.
void VoiceEnhancement::Gate::run(std::span<float> samples) {
    for (float& sample : samples) {
        const auto w = static_cast<std::size_t>(position) / window;
        const float target = levels[w] > threshold ? 1.0f : 0.15f;
        gain += (target - gain) * 0.002f;
        sample *= gain;
        ++position;
    }
}

// `pieceLength` must be positive, or the loop over the pieces would not advance.
VoiceEnhancement VoiceEnhancement::measure(const Render& render, int64_t length, int64_t pieceLength,
                                           double sampleRate, const Checkpoint& checkpoint) {
    VoiceEnhancement enhancement(sampleRate);
    if (length <= 0)
        return enhancement;
    std::vector<float> piece;
    auto eachPiece = [&](const std::function<void(std::span<float>)>& use) {
        for (int64_t first = 0; first < length; first += pieceLength) {
            checkpoint();
            piece.assign(static_cast<std::size_t>(std::min(pieceLength, length - first)), 0.0f);
            render(first, piece);
            use(piece);
        }
    };

    // The gate's threshold: from the quietest tenth of the filtered channel's windows.
    Levels windows{enhancement.m_gate.window, {}, 0, 0};
    // A copy is run, so the stored filter stays unstarted for the next pass and for apply.
    HighPass filter = enhancement.m_highPass;
    eachPiece([&](std::span<float> samples) {
        filter.run(samples);
        windows.add(samples);
    });
    windows.finish();
    std::vector<double> sorted = windows.levels;
    // With 25 windows this is index 2, the third quietest. Only that element has to be in place,
    // so a full sort is not needed.
    const auto tenth = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 10);
    std::nth_element(sorted.begin(), tenth, sorted.end());
    enhancement.m_gate.threshold = std::max(0.002, 2.5 * *tenth);
    // The levels move over in time order, since the gate looks them up by position; only the copy
    // was reordered.
    enhancement.m_gate.levels = std::move(windows.levels);

    // The levelling: the median of the gated channel's active blocks, its peak kept below 0.95.
    Levels blocks{kLevelBlock, {}, 0, 0};
    filter = enhancement.m_highPass;
    // Copied after threshold and levels are set, and before the gain and position move.
    Gate gate = enhancement.m_gate;
    double peak = 0;
    eachPiece([&](std::span<float> samples) {
        filter.run(samples);
        gate.run(samples);
        blocks.add(samples);
        for (float sample : samples)
            peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    });
    blocks.finish();
    std::vector<double> active;
    for (double level : blocks.levels)
        if (level > 0.005)
            active.push_back(level);
    if (!active.empty()) {
        const auto middle = active.begin() + static_cast<std::ptrdiff_t>(active.size() / 2);
        std::nth_element(active.begin(), middle, active.end());
        // A median of 0.05 asks for a gain of 2, but a peak of 0.6 limits it to about 1.58.
        enhancement.m_levelGain =
            static_cast<float>(std::min(0.1 / std::max(*middle, 0.0001), 0.95 / std::max(peak, 0.0001)));
    }
    return enhancement;
}

void VoiceEnhancement::apply(std::span<float> piece) {
    m_highPass.run(piece);
    m_gate.run(piece);
    if (m_levelGain)
        for (float& sample : piece)
            sample *= *m_levelGain;
}

}  // namespace mirovan
