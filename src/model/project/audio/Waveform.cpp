/*
 * Looks up and scales the peaks of a waveform, and holds the whole-channel form of the voice
 * enhancement chain. Each stage returns a new vector: the filter removes low rumble, the gate
 * turns down quiet windows, and the levelling applies one gain to everything. Their constants and
 * rounding must stay equal to those of VoiceEnhancement, which has to produce the same samples in
 * pieces.
 */
#include "model/project/audio/Waveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// The last window may be shorter and is averaged over its own samples; `window` must be at least 1
// for the loop to advance.
std::vector<double> rmsLevels(const std::vector<float>& samples, std::size_t window) {
    std::vector<double> levels;
    for (std::size_t begin = 0; begin < samples.size(); begin += window) {
        std::size_t end = std::min(samples.size(), begin + window);
        double sum = 0;
        for (std::size_t i = begin; i < end; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        levels.push_back(std::sqrt(sum / static_cast<double>(end - begin)));
    }
    return levels;
}

}  // namespace

float Waveform::peak(double from, double to) const {
    if (peaks.empty())
        return 0;
    int64_t first = saturatingCast<int64_t>(std::floor((from - start) * bucketsPerSecond));
    // With start 0 and 10 buckets per second, 0.25 to 0.51 covers buckets 2 to 5. The maximum
    // keeps one bucket for an empty range on a boundary: 0.5 to 0.5 gives bucket 5.
    int64_t last = std::max(first, saturatingCast<int64_t>(std::ceil((to - start) * bucketsPerSecond)) - 1);
    const auto count = static_cast<int64_t>(peaks.size());
    // Ranges wholly outside the buckets end here, so the clamped range below holds at least one
    // element.
    if (last < 0 || first >= count)
        return 0;
    auto begin = peaks.begin() + std::max<int64_t>(0, first);
    auto end = peaks.begin() + std::min(last, count - 1) + 1;
    return *std::max_element(begin, end);
}

std::vector<float> Waveform::normalizedPeaks(std::vector<float> peaks) {
    if (peaks.empty())
        return peaks;
    float largest = *std::max_element(peaks.begin(), peaks.end());
    // Peaks of 0.2 and 0.5 become 0.4 and 1; a nearly silent track is not blown up to full height.
    if (largest > 0.001f)
        for (float& peak : peaks)
            peak /= largest;
    return peaks;
}

std::vector<float> highPassFilter(const std::vector<float>& samples, double sampleRate) {
    std::vector<float> filtered(samples.size());
    if (samples.empty())
        return filtered;
    const float rc = static_cast<float>(1 / (2 * std::numbers::pi * 80));
    // An 80 Hz cutoff gives about 0.99 at 48000 Hz. A constant input stays at 0, since only
    // differences between samples enter.
    const float alpha = rc / (rc + static_cast<float>(1 / sampleRate));
    filtered[0] = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        filtered[i] = alpha * (filtered[i - 1] + samples[i] - samples[i - 1]);
    return filtered;
}

std::vector<float> noiseGate(const std::vector<float>& samples, double sampleRate) {
    std::vector<float> gated = samples;
    if (samples.empty())
        return gated;
    int64_t window = saturatingCast<int64_t>(0.02 * sampleRate);
    if (window < 2)
        window = 1;
    const auto windowSize = static_cast<std::size_t>(window);
    auto levels = rmsLevels(samples, windowSize);
    auto sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    // The quietest tenth stands for the background noise: a level of 0.004 there puts the
    // threshold at 0.01.
    const double threshold = std::max(0.002, 2.5 * sorted[sorted.size() / 10]);
    float gain = 1;
    for (std::size_t w = 0; w < levels.size(); ++w) {
        const float target = levels[w] > threshold ? 1.0f : 0.15f;
        std::size_t end = std::min(samples.size(), (w + 1) * windowSize);
        for (std::size_t i = w * windowSize; i < end; ++i) {
            // The gain closes 0.2 % of the remaining distance per sample and carries over between
            // windows, so the gate opens and closes without a step.
            gain += (target - gain) * 0.002f;
            gated[i] *= gain;
        }
    }
    return gated;
}

std::vector<float> blockLevels(const std::vector<float>& samples) {
    std::vector<double> active;
    for (double level : rmsLevels(samples, 960))
        if (level > 0.005)
            active.push_back(level);
    // With no block above 0.005 there is no speech level to aim at, and the samples stay as they
    // are.
    if (active.empty())
        return samples;
    std::sort(active.begin(), active.end());
    // For an even count this is the upper of the two middle levels.
    const double median = active[active.size() / 2];
    double peak = 0;
    for (float sample : samples)
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    const auto gain = static_cast<float>(std::min(0.1 / std::max(median, 0.0001), 0.95 / std::max(peak, 0.0001)));
    std::vector<float> levelled = samples;
    for (float& sample : levelled)
        sample *= gain;
    return levelled;
}

}  // namespace mirovan
