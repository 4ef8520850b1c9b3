#include "video/PlaneShrink.h"

#include <vector>

#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

void shrinkPlane(const SamplePlane& source, const SamplePlane& target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0)
        return;
    const BilinearTaps across = bilinearTaps(0, target.width, target.width, source.width);
    const BilinearTaps down = bilinearTaps(0, target.height, target.height, source.height);
    const SampleColumnMixer mixer(across, source.width);
    const MixRowsKernel mixRows = pixelKernels().mixRows;
    // The row kernel mixes four samples a word; the last few of a row go one at a time.
    const int words = source.width / 4;
    std::vector<uint32_t> mixed(std::size_t(words) + 1);
    auto* row = reinterpret_cast<uint8_t*>(mixed.data());
    for (int y = 0; y < target.height; ++y) {
        const uint8_t* upper = source.data + std::ptrdiff_t(down.first[std::size_t(y)]) * source.stride;
        const uint8_t* lower = source.data + std::ptrdiff_t(down.second[std::size_t(y)]) * source.stride;
        const uint32_t weight = down.weight[std::size_t(y)];
        const uint8_t* line = upper;
        if (weight != 0) {
            mixRows(reinterpret_cast<const uint32_t*>(upper), reinterpret_cast<const uint32_t*>(lower), mixed.data(),
                    words, weight);
            for (int x = 4 * words; x < source.width; ++x)
                row[x] = uint8_t((upper[x] * (256 - weight) + lower[x] * weight) >> 8);
            line = row;
        }
        mixer.mix(line, target.data + std::ptrdiff_t(y) * target.stride);
    }
}

}  // namespace mirovan
