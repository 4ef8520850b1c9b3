#include "model/project/audio/AudioStretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

constexpr double kGrainSeconds = 0.04;
constexpr float kLeastWeight = 0.001f;

}  // namespace

std::vector<float> stretchSamples(std::span<const float> samples, int64_t count, double sampleRate) {
    if (count <= 0)
        return {};
    const auto outputCount = static_cast<std::size_t>(count);
    if (samples.empty())
        return std::vector<float>(outputCount, 0.0f);

    std::size_t grain = saturatingCast<std::size_t>(sampleRate * kGrainSeconds);
    if (grain < 5)
        grain = 4;
    const std::size_t hop = grain / 2;

    std::vector<float> window(grain);
    for (std::size_t i = 0; i < grain; ++i)
        window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                            static_cast<double>(grain)));

    std::vector<float> sum(outputCount + grain, 0.0f);
    std::vector<float> weight(outputCount + grain, 0.0f);
    const std::size_t inputCount = samples.size();
    const double step = static_cast<double>(inputCount) / static_cast<double>(count);
    for (std::size_t c = 0; c < outputCount; c += hop) {
        std::size_t r = saturatingCast<std::size_t>(step * static_cast<double>(c));
        if (r >= inputCount)
            continue;
        const std::size_t length = std::min(grain, inputCount - r);
        const float* source = samples.data() + r;
        float* sumAt = sum.data() + c;
        float* weightAt = weight.data() + c;
        for (std::size_t k = 0; k < length; ++k) {
            sumAt[k] += source[k] * window[k];
            weightAt[k] += window[k];
        }
    }

    std::vector<float> output(outputCount);
    for (std::size_t k = 0; k < outputCount; ++k)
        output[k] = weight[k] > kLeastWeight ? sum[k] / weight[k] : 0.0f;
    return output;
}

}  // namespace mirovan
