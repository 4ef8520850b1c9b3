#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/pixels/ColumnMixer.h"
#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

class SampleColumnMixer;
// The output columns of `mixer` mixed from two neighbours each in `line`.
using MixSampleColumnsKernel = void (*)(const SampleColumnMixer& mixer, const uint8_t* line, uint8_t* out);
MixSampleColumnsKernel mixSampleColumnsAt(PixelLevel level);

// Output columns mixed from two neighbours of a source line of 8-bit samples (one plane
// of a video picture), with the rounding of `mixPixels` on each channel, the widest way
// the pixel level allows.
class SampleColumnMixer {
public:
    // `taps` must outlive the mixer; a line holds `lineWidth` samples.
    SampleColumnMixer(const BilinearTaps& taps, int lineWidth);

    void mix(const uint8_t* line, uint8_t* out) const { m_kernel(*this, line, out); }

    const BilinearTaps& taps() const { return m_taps; }
    int count() const { return int(m_factors.size()); }
    // Each column's factors as two 16-bit halves: 256 − w for the left neighbour (low
    // half), w for the right one (high half).
    const uint32_t* factors() const { return m_factors.data(); }
    // Columns go through the vector loop four at a time, each four from the 16 samples
    // from the first one's left neighbour on: where those start and, for each column, the
    // places of its two neighbours among them (spread into 16-bit lanes).
    struct Quad {
        int start = 0;
        std::array<int8_t, 16> places{};
    };
    const std::vector<Quad>& quads() const { return m_quads; }

private:
    const BilinearTaps& m_taps;
    std::vector<uint32_t> m_factors;
    // The leading columns whose 16 samples lie inside the line and hold both neighbours.
    std::vector<Quad> m_quads;
    MixSampleColumnsKernel m_kernel;
};

}  // namespace mirovan
