#pragma once

#include <vector>

namespace mirovan {

// The peak outline of an audio track that the timeline draws.
struct Waveform {
    double start = 0;
    double bucketsPerSecond = 0;
    std::vector<float> peaks;  // largest absolute sample per bucket

    // The largest peak of the buckets the range a…b touches, or 0.
    float peak(double from, double to) const;
    // Peaks divided by their maximum when it exceeds 0.001.
    static std::vector<float> normalizedPeaks(std::vector<float> peaks);

    friend bool operator==(const Waveform&, const Waveform&) = default;
};

// The voice enhancement chain, applied in this order to one channel of samples in −1…1.
// The filter and gate need at least one sample.
std::vector<float> highPassFilter(const std::vector<float>& samples, double sampleRate);
std::vector<float> noiseGate(const std::vector<float>& samples, double sampleRate);
std::vector<float> blockLevels(const std::vector<float>& samples);

}  // namespace mirovan
