/*
 * Blends each output column from two samples of an 8-bit line, by a weight of 256. The constructor
 * prepares the work once: packed factors for every column, and shuffle places for the leading
 * groups of four that fit a 16-sample load. `mix` runs the kernel picked at construction. The AVX2
 * kernel takes the groups in pairs and leaves the other columns to the scalar loop, which rounds
 * the same way.
 */
#include "platform/core/pixels/SampleColumnMixer.h"

#include <immintrin.h>

#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

SampleColumnMixer::SampleColumnMixer(const BilinearTaps& taps, int lineWidth)
    : m_taps(taps), m_factors(taps.first.size()), m_kernel(pixelKernels().mixSampleColumns) {
    // Filled before the quads, whose loop may return early. With w = 64 a cell is 192 | 64 << 16,
    // and samples 100 and 200 give (19200 + 12800) >> 8 = 125.
    for (std::size_t x = 0; x < m_factors.size(); ++x)
        m_factors[x] = (256 - taps.weight[x]) | (taps.weight[x] << 16);
    for (std::size_t x = 0; x + 4 <= m_factors.size(); x += 4) {
        Quad quad;
        quad.start = taps.first[x];
        for (std::size_t i = 0; i < 4; ++i) {
            // Stopping at the first four that do not fit, not skipping them, keeps quad q on
            // columns 4q to 4q + 3, as the kernel's offsets require.
            const int left = taps.first[x + i] - quad.start, right = taps.second[x + i] - quad.start;
            if (left < 0 || right > 15)
                return;
            quad.places[4 * i] = int8_t(left);
            // A negative place makes the shuffle write zero, widening the sample before it to 16
            // bits.
            quad.places[4 * i + 1] = -1;
            quad.places[4 * i + 2] = int8_t(right);
            quad.places[4 * i + 3] = -1;
        }
        // The kernel loads all 16 samples: in a line of 100, a start of 84 is the last that fits.
        if (quad.start + 16 > lineWidth)
            return;
        m_quads.push_back(quad);
    }
}

namespace {

// Columns from `x` on, one at a time.
void mixSampleColumnsFrom(const SampleColumnMixer& mixer, const uint8_t* line, uint8_t* out, int x) {
    const BilinearTaps& taps = mixer.taps();
    for (; x < mixer.count(); ++x) {
        const auto at = std::size_t(x);
        const uint32_t w = taps.weight[at];
        out[x] = uint8_t((line[taps.first[at]] * (256 - w) + line[taps.second[at]] * w) >> 8);
    }
}

void mixSampleColumnsPlain(const SampleColumnMixer& mixer, const uint8_t* line, uint8_t* out) {
    mixSampleColumnsFrom(mixer, line, out, 0);
}

// Eight columns at a time, four from each 16 samples loaded into a half: each column's
// two neighbours shuffled into 16-bit lanes, multiplied by its factors and summed in one
// step.
__attribute__((target("avx2"))) void mixSampleColumnsAvx2(const SampleColumnMixer& mixer, const uint8_t* line,
                                                          uint8_t* out) {
    const auto& quads = mixer.quads();
    const __m256i lowBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const auto places = [&](std::size_t quad) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(quads[quad].places.data()));
    };
    const auto samples = [&](std::size_t quad) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + quads[quad].start));
    };
    std::size_t quad = 0;
    for (; quad + 2 <= quads.size(); quad += 2) {
        const __m256i pairs = _mm256_shuffle_epi8(_mm256_set_m128i(samples(quad + 1), samples(quad)),
                                                  _mm256_set_m128i(places(quad + 1), places(quad)));
        const __m256i factors = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mixer.factors() + 4 * quad));
        // Each sum is at most 255 × 256, so the shifted result fits the lane's lowest byte.
        const __m256i sums = _mm256_srli_epi32(_mm256_madd_epi16(pairs, factors), 8);
        const __m256i packed = _mm256_shuffle_epi8(sums, lowBytes);
        const __m128i both = _mm_unpacklo_epi32(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * quad), both);
    }
    // Left set, the upper halves slow the SSE code that follows.
    _mm256_zeroupper();
    // An odd last quad ends up here too: with 5 quads and 23 columns, the loop writes 16 and this
    // writes 7.
    mixSampleColumnsFrom(mixer, line, out, int(4 * quad));
}

}  // namespace

MixSampleColumnsKernel mixSampleColumnsAt(PixelLevel level) {
    switch (level) {
    case PixelLevel::plain:
    case PixelLevel::sse2: return mixSampleColumnsPlain;
    case PixelLevel::avx2: return mixSampleColumnsAvx2;
    }
    return mixSampleColumnsPlain;
}

}  // namespace mirovan
