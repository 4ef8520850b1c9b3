/*
 * Blends premultiplied colour over rows of 32-bit pixels, and finds the columns of a row that a
 * ring's circles span. A run lays one colour on neighbouring pixels, while a ring's edges scale
 * the colour by coverage pixel by pixel; both use the same weighting and rounding, so equal
 * colours give equal results. The plain and SSE2 forms, chosen by level, must change together to
 * keep matching.
 */
#include "platform/core/pixels/RingShading.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace mirovan {

namespace {

uint32_t laidOver(uint32_t under, uint32_t over) {
    const std::uint64_t keep = 255 - (over >> 24);
    // Spreads the bytes into 16-bit lanes (blue, red, green, alpha from the bottom) so that one
    // multiplication weights all four. The largest product, 255 × 255 = 65025, cannot spill into
    // the next lane.
    std::uint64_t t = ((std::uint64_t{under} | (std::uint64_t{under} << 24)) & 0x00ff00ff00ff00ffu) * keep;
    // For a channel of 200 under an alpha of 128, `keep` is 127 and t is 25400; adding 99 and 128
    // gives 25627, which shifts down to 100.
    t = ((t + ((t >> 8) & 0x00ff00ff00ff00ffu) + 0x0080008000800080u) >> 8) & 0x00ff00ff00ff00ffu;
    // The shift by 24 drops green and alpha back between blue and red. No channel of `over` may
    // exceed its alpha, or the sum could pass 255 and carry into the next channel.
    return over + (static_cast<uint32_t>(t) | static_cast<uint32_t>(t >> 24));
}

void layRunPlain(uint32_t* pixels, int count, uint32_t over) {
    for (int x = 0; x < count; ++x)
        pixels[x] = laidOver(pixels[x], over);
}

// Each 16-bit channel of `channels` weighted by the one in `keep` as `laidOver` does.
__m128i weighted(__m128i channels, __m128i keep) {
    const __m128i t = _mm_mullo_epi16(channels, keep);
    // The shifts must be logical: products above 32767 would count as negative in an arithmetic
    // one.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Four pixels at a time.
void layRunSse2(uint32_t* pixels, int count, uint32_t over) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - (over >> 24)));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(over));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i under = _mm_loadu_si128(at);
        const __m128i kept = _mm_packus_epi16(weighted(_mm_unpacklo_epi8(under, zero), keep),
                                              weighted(_mm_unpackhi_epi8(under, zero), keep));
        _mm_storeu_si128(at, _mm_add_epi8(kept, colour));
    }
    layRunPlain(pixels + x, count - x, over);
}

// How much of a pixel at `distance` from the centre lies inside the circle whose edge,
// moved out by half a pixel, is `edge`.
float coverage(float edge, float distance) { return std::min(std::max(edge - distance, 0.0f), 1.0f); }

}  // namespace

// No SSE2 form: four square roots at a time gained under 10 % (pixel_kernels_bench).
void layRingEdges(uint32_t* row, const int* columns, int count, const RingShade& ring, float cx, float dy) {
    const float dySquared = dy * dy;
    const float outerEdge = ring.outer + 0.5f, innerEdge = ring.inner + 0.5f;
    const float alpha = ring.alpha * 255;
    for (int index = 0; index < count; ++index) {
        const int x = columns[index];
        const float dx = (float(x) + 0.5f) - cx;
        const float distance = std::sqrt(dx * dx + dySquared);
        // With radii 10 and 8, a distance of 10 gives 0.5 − 0 and a distance of 8 gives 1 − 0.5,
        // so both edges are half covered; at 9 the cover is 1.
        const float cover = coverage(outerEdge, distance) - coverage(innerEdge, distance);
        const auto channel = [&](float value) { return std::min(uint32_t(value * cover + 0.5f), 255u); };
        const uint32_t over =
            channel(alpha) << 24 | channel(ring.red) << 16 | channel(ring.green) << 8 | channel(ring.blue);
        row[x] = laidOver(row[x], over);
    }
}

namespace {

// `value` rounded up and down as the vector form does: truncated, then moved by one where
// that went the wrong way.
int roundedUp(float value) {
    const int truncated = int(value);
    return float(truncated) < value ? truncated + 1 : truncated;
}
int roundedDown(float value) {
    const int truncated = int(value);
    return float(truncated) > value ? truncated - 1 : truncated;
}

RingSpans ringSpansPlain(const RingShade& ring, float cx, float dy) {
    const std::array<float, 4> radii{ring.outer + 0.5f, ring.inner - 0.5f, ring.outer - 0.5f, ring.inner + 0.5f};
    RingSpans spans{};
    for (std::size_t i = 0; i < 4; ++i) {
        const float radius = radii[i];
        // A circle that only touches the row counts as missing it.
        if (!(radius > 0 && radius > std::abs(dy))) {
            spans.first[i] = 1;
            spans.last[i] = 0;
            continue;
        }
        const float reach = std::sqrt(std::max(radius * radius - dy * dy, 0.0f));
        // With cx 10, dy 3 and radius 5 the reach is 4: 5.5 rounds up to column 6, and 13.5 down
        // to 13.
        spans.first[i] = roundedUp((cx - reach) - 0.5f);
        spans.last[i] = roundedDown((cx + reach) - 0.5f);
    }
    return spans;
}

RingSpans ringSpansSse2(const RingShade& ring, float cx, float dy) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 radius = _mm_setr_ps(ring.outer + 0.5f, ring.inner - 0.5f, ring.outer - 0.5f, ring.inner + 0.5f);
    const __m128 crossed = _mm_and_ps(_mm_cmpgt_ps(radius, zero), _mm_cmpgt_ps(radius, _mm_set1_ps(std::abs(dy))));
    // All four lanes are computed, even for circles that miss the row, so the maximum keeps
    // negative values from the square root.
    const __m128 reach = _mm_sqrt_ps(_mm_max_ps(_mm_sub_ps(_mm_mul_ps(radius, radius), _mm_set1_ps(dy * dy)), zero));
    const __m128 centre = _mm_set1_ps(cx);
    const __m128 low = _mm_sub_ps(_mm_sub_ps(centre, reach), half);
    const __m128 high = _mm_sub_ps(_mm_add_ps(centre, reach), half);
    const __m128i lowTruncated = _mm_cvttps_epi32(low);
    const __m128i highTruncated = _mm_cvttps_epi32(high);
    // A true comparison is −1 as an integer, so subtracting it adds one; `down` adds it to take
    // one away.
    const __m128i up = _mm_sub_epi32(lowTruncated, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(lowTruncated), low)));
    const __m128i down =
        _mm_add_epi32(highTruncated, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(highTruncated), high)));
    const __m128i inside = _mm_castps_si128(crossed);
    RingSpans spans;
    // Lanes outside `crossed` become first 1 and last 0, the plain form's empty span.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.first.data()),
                     _mm_or_si128(_mm_and_si128(inside, up), _mm_andnot_si128(inside, _mm_set1_epi32(1))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.last.data()), _mm_and_si128(inside, down));
    return spans;
}

}  // namespace

LayRunKernel layRunAt(PixelLevel level) { return level >= PixelLevel::sse2 ? layRunSse2 : layRunPlain; }

RingSpansKernel ringSpansAt(PixelLevel level) { return level >= PixelLevel::sse2 ? ringSpansSse2 : ringSpansPlain; }

}  // namespace mirovan
