#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// For each of `count` output positions along a line: the two source positions around its
// centre and the weight of the second, in 256ths.
struct BilinearTaps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<uint32_t> weight;
};

// Positions `from` … `from + count − 1` of a line of `fullCount` made from `sourceCount`,
// between pixel centres, edges repeated.
BilinearTaps bilinearTaps(int from, int count, int fullCount, int sourceCount);

class ColumnMixer;
// The output columns of `mixer` mixed from two neighbours each in `line`.
using MixColumnsKernel = void (*)(const ColumnMixer& mixer, const uint32_t* line, uint32_t* out);
MixColumnsKernel mixColumnsAt(PixelLevel level);

// Output columns mixed from two neighbours of a source line of 32-bit pixels, with the
// rounding of `mixPixels`, the widest way the pixel level allows.
class ColumnMixer {
public:
    // `taps` must outlive the mixer; a line holds `lineWidth` pixels.
    ColumnMixer(const BilinearTaps& taps, int lineWidth);

    void mix(const uint32_t* line, uint32_t* out) const { m_kernel(*this, line, out); }

    const BilinearTaps& taps() const { return m_taps; }
    int count() const { return int(m_factors.size()); }
    // The lanes' factors of each column: 256 − w for the left neighbour's four channels,
    // w for the right one's.
    const std::array<int16_t, 8>& factors(int x) const { return m_factors[std::size_t(x)]; }
    // Pairs are loaded whole, so only the columns before this one, whose right neighbour
    // lies inside the line, go through the vector loops.
    int vectorCount() const { return m_vectorCount; }

private:
    const BilinearTaps& m_taps;
    std::vector<std::array<int16_t, 8>> m_factors;
    int m_vectorCount = 0;
    MixColumnsKernel m_kernel;
};

}  // namespace mirovan
