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

}  // namespace mirovan
