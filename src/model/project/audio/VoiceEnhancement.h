#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace mirovan {

// The voice enhancement chain of Waveform.h (highPassFilter, noiseGate, blockLevels) over
// a channel too long to hold, given piece by piece. The gate's threshold and the levelling
// gain depend on the whole channel, so `measure` reads it twice first (once for the gate,
// once through the gate for the levels); `apply` then enhances it a third time, piece by
// piece in order from sample 0, to exactly the samples the whole-channel chain gives.
class VoiceEnhancement {
public:
    // Writes the channel's samples first … first + piece.size() − 1 into `piece`.
    using Render = std::function<void(int64_t first, std::span<float> piece)>;
    // Called between pieces; throws to stop.
    using Checkpoint = std::function<void()>;

    static VoiceEnhancement measure(const Render& render, int64_t length, int64_t pieceLength, double sampleRate,
                                    const Checkpoint& checkpoint);

    // The next piece of the channel, enhanced in place.
    void apply(std::span<float> piece);

private:
    explicit VoiceEnhancement(double sampleRate);

    struct HighPass {
        float alpha = 0;
        bool started = false;
        float lastIn = 0;
        float lastOut = 0;
        void run(std::span<float> samples);
    };
    // Root-mean-square levels of consecutive windows of one length.
    struct Levels {
        std::size_t window = 1;
        std::vector<double> levels;
        double sum = 0;
        std::size_t filled = 0;
        void add(std::span<const float> samples);
        void finish();
    };
    struct Gate {
        std::size_t window = 1;
        std::vector<double> levels;
        double threshold = 0;
        float gain = 1;
        int64_t position = 0;
        void run(std::span<float> samples);
    };

    HighPass m_highPass;
    Gate m_gate;
    std::optional<float> m_levelGain;  // none: left as it is
};

}  // namespace mirovan
