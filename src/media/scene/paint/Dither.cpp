#include "media/scene/paint/Dither.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

namespace mirovan {

namespace {

constexpr int kTile = kDitherPeriod;

// Uniform noise of ±1/255 rounded to whole steps (−1 and +1 a quarter of the time each),
// kept as the bytes to add and the bytes to take away for each pixel, alpha untouched.
struct NoiseTile {
    std::array<uint32_t, kTile * kTile> raise{};
    std::array<uint32_t, kTile * kTile> lower{};
};

const NoiseTile& noiseTile() {
    static const NoiseTile tile = [] {
        NoiseTile noise;
        std::mt19937 random(0x5eed);
        std::uniform_real_distribution<double> uniform(-1, 1);
        for (int i = 0; i < kTile * kTile; ++i) {
            for (int shift = 16; shift >= 0; shift -= 8) {
                const long step = std::lround(uniform(random));
                if (step > 0)
                    noise.raise[i] |= 1u << shift;
                else if (step < 0)
                    noise.lower[i] |= 1u << shift;
            }
        }
        return noise;
    }();
    return tile;
}

}  // namespace

DitherNoise ditherNoise(int y) {
    const NoiseTile& noise = noiseTile();
    const std::size_t row = std::size_t(y % kTile) * kTile;
    return {&noise.raise[row], &noise.lower[row]};
}

uint32_t ditheredPixel(uint32_t pixel, uint32_t raise, uint32_t lower) {
    // Channels of a pixel that is not opaque may not exceed its alpha.
    if ((pixel >> 24) != 0xff)
        return pixel;
    uint32_t out = 0xff000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int value = int((pixel >> shift) & 0xff) + int((raise >> shift) & 1) - int((lower >> shift) & 1);
        out |= uint32_t(std::clamp(value, 0, 255)) << shift;
    }
    return out;
}

void ditherRow(const uint32_t* source, uint32_t* target, int width, int y) {
    const DitherNoise noise = ditherNoise(y);
    // Four pixels at a time with saturating byte arithmetic.
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), ditheredPixels(pixels, noise, x % kTile));
    }
    for (; x < width; ++x)
        target[x] = ditheredPixel(source[x], noise.raise[x % kTile], noise.lower[x % kTile]);
}

}  // namespace mirovan
