/*
 * Changes the length of a channel by overlapping windowed grains, for the whole output or for one
 * piece of it. Grains sit on a grid of half-grain hops counted from output sample 0, not from the
 * start of a piece, so neighbouring pieces use the same grains and join without a seam. For a
 * piece, stretchReach first tells which input is needed, and stretchSampleRange must then get
 * exactly that input with the same counts, rate and range.
 */
#include "model/project/audio/AudioStretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

constexpr double kGrainSeconds = 0.04;
constexpr float kLeastWeight = 0.001f;

// 1920 samples at 48 kHz. The floor of 4 keeps the hop at 2 or more, so the divisions by the hop
// and by the grain hold at tiny rates.
int64_t grainLength(double sampleRate) {
    const auto grain = saturatingCast<int64_t>(sampleRate * kGrainSeconds);
    return grain < 5 ? 4 : grain;
}

// The first grain (a multiple of the hop) that reaches output sample `from`.
int64_t firstGrain(int64_t from, int64_t grain) {
    // With grains of 1920 and `from` 5000, the earliest start that still reaches it is 3081, which
    // rounds up to 3840; the grain before, at 2880, ends at 4799.
    const int64_t hop = grain / 2;
    const int64_t earliest = std::max<int64_t>(0, from - grain + 1);
    return (earliest + hop - 1) / hop * hop;
}

int64_t grainSource(int64_t inputCount, int64_t count, int64_t grainStart) {
    // Only the grain's start is scaled, while the samples inside it are read one by one, which
    // keeps the pitch. Halving 96000 samples to 48000, the grain at 960 reads from 1920.
    const double step = static_cast<double>(inputCount) / static_cast<double>(count);
    return saturatingCast<int64_t>(step * static_cast<double>(grainStart));
}

}  // namespace

std::vector<float> stretchSamples(std::span<const float> samples, int64_t count, double sampleRate) {
    return stretchSampleRange(samples, static_cast<int64_t>(samples.size()), count, sampleRate, 0, count);
}

StretchReach stretchReach(int64_t inputCount, int64_t count, double sampleRate, int64_t from, int64_t to) {
    if (count <= 0 || inputCount <= 0 || to <= from)
        return {};
    const int64_t grain = grainLength(sampleRate);
    const int64_t first = std::min(grainSource(inputCount, count, firstGrain(from, grain)), inputCount);
    // No grain of the range starts after to − 1, so this bounds the last read from above and may
    // name a little more input than is used.
    const int64_t last = std::min(grainSource(inputCount, count, to - 1), inputCount);
    return {first, std::min(inputCount, last + grain)};
}

std::vector<float> stretchSampleRange(std::span<const float> reached, int64_t inputCount, int64_t count,
                                      double sampleRate, int64_t from, int64_t to) {
    from = std::clamp<int64_t>(from, 0, std::max<int64_t>(count, 0));
    to = std::clamp<int64_t>(to, from, std::max<int64_t>(count, 0));
    const auto outputCount = static_cast<std::size_t>(to - from);
    if (inputCount <= 0)
        return std::vector<float>(outputCount, 0.0f);

    const int64_t grain = grainLength(sampleRate);
    const int64_t hop = grain / 2;
    std::vector<float> window(static_cast<std::size_t>(grain));
    // Dividing by the grain, not by one less, makes two windows half an even grain apart add up to
    // 1.
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                            static_cast<double>(grain)));

    // `reached` starts at this input sample, so it is subtracted from each read position below.
    const int64_t reachedFirst = stretchReach(inputCount, count, sampleRate, from, to).first;
    std::vector<float> sum(outputCount, 0.0f);
    std::vector<float> weight(outputCount, 0.0f);
    // Grains in ascending order, so that every sum adds up exactly as over the whole stretch.
    for (int64_t c = firstGrain(from, grain); c < to; c += hop) {
        const int64_t r = grainSource(inputCount, count, c);
        if (r >= inputCount)
            continue;
        // A grain cut short by the end of the input adds weight only where it lays samples.
        const int64_t length = std::min(grain, inputCount - r);
        const int64_t kFirst = std::max<int64_t>(0, from - c);
        const int64_t kEnd = std::min(length, to - c);
        for (int64_t k = kFirst; k < kEnd; ++k) {
            const int64_t source = r + k - reachedFirst;
            const float sample =
                source >= 0 && source < static_cast<int64_t>(reached.size()) ? reached[static_cast<std::size_t>(source)] : 0.0f;
            const auto at = static_cast<std::size_t>(c + k - from);
            sum[at] += sample * window[static_cast<std::size_t>(k)];
            weight[at] += window[static_cast<std::size_t>(k)];
        }
    }

    std::vector<float> output(outputCount);
    // The window starts at 0, so the very first samples have almost no weight and dividing would
    // blow up rounding errors. With grains of 1920, output samples 0 to 19 stay below the limit
    // and become 0.
    for (std::size_t k = 0; k < outputCount; ++k)
        output[k] = weight[k] > kLeastWeight ? sum[k] / weight[k] : 0.0f;
    return output;
}

}  // namespace mirovan
