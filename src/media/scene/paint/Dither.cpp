#include "media/scene/paint/Dither.h"

#include <array>
#include <cstdint>
#include <random>

#include "platform/core/pixels/PixelKernels.h"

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

void ditherRow(const uint32_t* source, uint32_t* target, int width, int y) {
    pixelKernels().ditherRow(source, target, width, ditherNoise(y));
}

}  // namespace mirovan
