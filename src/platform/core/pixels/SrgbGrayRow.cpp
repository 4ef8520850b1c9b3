#include "platform/core/pixels/SrgbGrayRow.h"

#include <array>
#include <cmath>
#include <cstring>

#include <immintrin.h>

namespace mirovan {

namespace {

// Every step below repeats Qt's own single-precision arithmetic: rounding any of it
// otherwise moves some colours by one gray level.

// Qt samples a curve in 4080 steps from black to white and keeps 16-bit values up to
// 255 × 256.
constexpr int kSteps = 255 * 16;
constexpr float kFullScale = 255 * 256;

// A transfer curve in Qt's parameters: c·x + f below d, (a·x + b)^g + e from d on.
struct Curve {
    float a, b, c, d, e, f, g;

    float operator()(float x) const { return x < d ? c * x + f : std::pow(a * x + b, g) + e; }

    Curve inverted() const {
        const float ia = std::pow(1.0f / a, g);
        return {ia, -ia * e, 1.0f / c, c * d + f, -b / a, -f / c, 1.0f / g};
    }

    // The curve's 16-bit value at `step` of Qt's table.
    int tableValue(int step) const { return int((*this)(float(double(step) / kSteps)) * kFullScale + 0.5f); }
};

constexpr Curve kSrgbCurve{1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f, 0.0f, 0.0f, 2.4f};

// The luminance row of the sRGB → XYZ matrix (Bradford-adapted to D50) exactly as Qt
// works it out from the primaries in single precision; the rounder published values
// differ in the last bits.
constexpr float kRedWeight = 0x1.c7a108p-3f;
constexpr float kGreenWeight = 0x1.6f0e68p-1f;
constexpr float kBlueWeight = 0x1.f09594p-5f;

struct GrayTables {
    // Each channel's linear light times its weight.
    std::array<float, 256> red, green, blue;
    // Luminance in Qt's steps → the sRGB byte, in 32-bit cells for the vector path's gather.
    std::array<int32_t, kSteps + 1> gray;

    GrayTables() {
        for (int c = 0; c < 256; ++c) {
            const float linear = float(kSrgbCurve.tableValue(c << 4)) * (1.0f / kFullScale);
            red[std::size_t(c)] = linear * kRedWeight;
            green[std::size_t(c)] = linear * kGreenWeight;
            blue[std::size_t(c)] = linear * kBlueWeight;
        }
        const Curve toSrgb = kSrgbCurve.inverted();
        for (int step = 0; step <= kSteps; ++step)
            gray[std::size_t(step)] = (toSrgb.tableValue(step) + 0x80) >> 8;
    }

    uint8_t of(uint32_t pixel) const {
        // Summed in Qt's order. Qt clamps the sum to [0, 1]; the shares are never negative.
        const float luminance = (red[(pixel >> 16) & 0xff] + green[(pixel >> 8) & 0xff]) + blue[pixel & 0xff];
        return uint8_t(gray[std::size_t((luminance < 1.0f ? luminance : 1.0f) * float(kSteps) + 0.5f)]);
    }
};

const GrayTables& grayTables() {
    static const GrayTables tables;
    return tables;
}

// Pixels from `done` on, one at a time.
bool grayFrom(const uint32_t* pixels, int count, uint8_t* levels, int done) {
    const GrayTables& tables = grayTables();
    for (int i = done; i < count; ++i) {
        if ((pixels[i] >> 24) != 0xff)
            return false;
        levels[i] = tables.of(pixels[i]);
    }
    return true;
}

bool srgbGrayRowPlain(const uint32_t* pixels, int count, uint8_t* levels) { return grayFrom(pixels, count, levels, 0); }

// Eight pixels at a time with the same single-precision steps as `GrayTables::of`, each
// table read by a gather. No fused multiply-add is enabled here, which would round
// otherwise. Phone screens are mostly flat: eight pixels of the colour last converted
// take its gray without the gathers.
__attribute__((target("avx2"))) bool srgbGrayRowAvx2(const uint32_t* pixels, int count, uint8_t* levels) {
    const GrayTables& tables = grayTables();
    const __m256i byte = _mm256_set1_epi32(0xff), alpha = _mm256_set1_epi32(int(0xff000000u));
    // The alpha bits every converted pixel has.
    __m256i common = alpha;
    const __m256 one = _mm256_set1_ps(1.0f), steps = _mm256_set1_ps(float(kSteps)), half = _mm256_set1_ps(0.5f);
    // The last pixel converted through the tables, none at first.
    int converted = -1;
    int done = 0;
    for (; done + 8 <= count; done += 8) {
        const __m256i pixel = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + done));
        if (converted >= 0 &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(pixel, _mm256_set1_epi32(int(pixels[converted])))) == -1) {
            std::memset(levels + done, levels[converted], 8);
            continue;
        }
        common = _mm256_and_si256(common, pixel);
        const __m256 red =
            _mm256_i32gather_ps(tables.red.data(), _mm256_and_si256(_mm256_srli_epi32(pixel, 16), byte), 4);
        const __m256 green =
            _mm256_i32gather_ps(tables.green.data(), _mm256_and_si256(_mm256_srli_epi32(pixel, 8), byte), 4);
        const __m256 blue = _mm256_i32gather_ps(tables.blue.data(), _mm256_and_si256(pixel, byte), 4);
        const __m256 luminance = _mm256_add_ps(_mm256_add_ps(red, green), blue);
        // min(l, 1) is l < 1 ? l : 1, as in the scalar step.
        const __m256 step = _mm256_add_ps(_mm256_mul_ps(_mm256_min_ps(luminance, one), steps), half);
        const __m256i gray = _mm256_i32gather_epi32(tables.gray.data(), _mm256_cvttps_epi32(step), 4);
        const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(gray), _mm256_extracti128_si256(gray, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(levels + done), _mm_packus_epi16(words, words));
        converted = done + 7;
    }
    const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(common, alpha)) == -1;
    return opaque && grayFrom(pixels, count, levels, done);
}

}  // namespace

SrgbGrayRowKernel srgbGrayRowAt(PixelLevel level) {
    // There is no SSE2 form: without gathers the tables are read a pixel at a time anyway.
    return level >= PixelLevel::avx2 ? srgbGrayRowAvx2 : srgbGrayRowPlain;
}

}  // namespace mirovan
