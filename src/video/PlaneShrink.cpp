/*
 * Shrinks one part of an 8-bit plane row by row: the two source rows around a target row are mixed
 * by weight into a scratch row, which a column mixer then reduces to the part's columns. The taps
 * come from the part's place in the whole target, so no result carries over between rows or parts.
 */
#include "video/PlaneShrink.h"

#include <algorithm>
#include <vector>

#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

void shrinkPlanePart(const SamplePlane& source, const SamplePlane& target, const PictureBox& part) {
    if (source.width <= 0 || source.height <= 0 || part.isEmpty())
        return;
    const BilinearTaps across = bilinearTaps(part.left, part.width(), target.width, source.width);
    const BilinearTaps down = bilinearTaps(part.top, part.height(), target.height, source.height);
    const SampleColumnMixer mixer(across, source.width);
    const MixRowsKernel mixRows = pixelKernels().mixRows;
    // The row kernel mixes four samples a word; the last few of a row go one at a time.
    // Only the words the part's columns read are mixed.
    const int words = source.width / 4;
    // A source 10 samples wide has 2 whole words, with columns 8 and 9 as the tail; a part reading
    // only those gets firstWord 2, so no word is mixed.
    const int firstWord = across.first.front() / 4;
    const int endWord = std::min(words, across.second.back() / 4 + 1);
    const int tailFrom = std::max(4 * words, 4 * firstWord);
    const int tailTo = std::min(source.width, across.second.back() + 1);
    std::vector<uint32_t> mixed(std::size_t(words) + 1);
    auto* row = reinterpret_cast<uint8_t*>(mixed.data());
    for (int y = 0; y < part.height(); ++y) {
        const uint8_t* upper = source.data + std::ptrdiff_t(down.first[std::size_t(y)]) * source.stride;
        const uint8_t* lower = source.data + std::ptrdiff_t(down.second[std::size_t(y)]) * source.stride;
        const uint32_t weight = down.weight[std::size_t(y)];
        const uint8_t* line = upper;
        // At weight 0 the lower row counts for nothing, so the column mixer reads the source row
        // itself.
        if (weight != 0) {
            if (endWord > firstWord)
                mixRows(reinterpret_cast<const uint32_t*>(upper) + firstWord,
                        reinterpret_cast<const uint32_t*>(lower) + firstWord, mixed.data() + firstWord,
                        endWord - firstWord, weight);
            // Weight 64 over samples 100 and 200 gives (19200 + 12800) >> 8 = 125.
            for (int x = tailFrom; x < tailTo; ++x)
                row[x] = uint8_t((upper[x] * (256 - weight) + lower[x] * weight) >> 8);
            line = row;
        }
        mixer.mix(line, target.data + std::ptrdiff_t(part.top + y) * target.stride + part.left);
    }
}

}  // namespace mirovan
