#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mirovan {

// Makes one channel last exactly `count` samples without changing its pitch: windowed
// 40 ms grains read from positions spread evenly over the input are laid down at a fixed
// half-grain hop and normalised by the window weight. Empty for a count of 0 or less;
// `count` zeros for an empty input.
std::vector<float> stretchSamples(std::span<const float> samples, int64_t count, double sampleRate);

// Input samples first … end − 1 that output samples from … to − 1 of a stretch read.
struct StretchReach {
    int64_t first = 0;
    int64_t end = 0;
};
StretchReach stretchReach(int64_t inputCount, int64_t count, double sampleRate, int64_t from, int64_t to);

// Output samples from … to − 1 of stretchSamples over an input of `inputCount` samples,
// of which `reached` holds those stretchReach names (from its `first` on): the same
// values, for one piece of a long stretch at a time.
std::vector<float> stretchSampleRange(std::span<const float> reached, int64_t inputCount, int64_t count,
                                      double sampleRate, int64_t from, int64_t to);

}  // namespace mirovan
