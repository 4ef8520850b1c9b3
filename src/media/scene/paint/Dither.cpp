#include "media/scene/paint/Dither.h"

#include "media/scene/paint/Bands.h"

#include <array>
#include <cstdint>
#include <random>

namespace mirovan {

namespace {

constexpr int kTile = 256;

// Uniform noise of ±1/255 rounded to whole steps: −1 and +1 a quarter of the time each.
const std::array<int8_t, kTile * kTile * 3>& noiseTile() {
    static const auto tile = [] {
        std::array<int8_t, kTile * kTile * 3> noise{};
        std::mt19937 random(0x5eed);
        std::uniform_real_distribution<double> uniform(-1, 1);
        for (auto& value : noise)
            value = static_cast<int8_t>(std::lround(uniform(random)));
        return noise;
    }();
    return tile;
}

uint32_t nudged(uint32_t channel, int offset) {
    const int value = static_cast<int>(channel) + offset;
    return static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

void addDither(QImage& picture) {
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const auto& noise = noiseTile();
    forEachBand(picture, [&noise](QImage& band, int top) {
        for (int y = 0; y < band.height(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(band.scanLine(y));
            const int8_t* row = noise.data() + ((top + y) % kTile) * kTile * 3;
            for (int x = 0; x < band.width(); ++x) {
                const uint32_t pixel = line[x];
                if ((pixel >> 24) != 0xff)
                    continue;
                const int8_t* n = row + (x % kTile) * 3;
                line[x] = 0xff000000u | nudged((pixel >> 16) & 0xff, n[0]) << 16 |
                          nudged((pixel >> 8) & 0xff, n[1]) << 8 | nudged(pixel & 0xff, n[2]);
            }
        }
    });
}

}  // namespace mirovan
