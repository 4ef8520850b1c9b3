/*
 * Compares two pictures band by band and gathers the differing blocks into boxes. Each band's
 * marked blocks become runs, and a run either extends a box that reached the band above or starts
 * a new one.
 */
#include "video/PictureChanges.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/pixels/PixelKernels.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace mirovan {

namespace {

// Must be even, so that a band starts on a whole chroma row.
constexpr int kBandRows = 16;
// Changes are found to blocks of this many columns (half as many chroma samples).
constexpr int kBlockColumns = 32;

bool comparable(const AVFrame& now, const AVFrame& before) {
    const bool planar420 = now.format == AV_PIX_FMT_YUV420P || now.format == AV_PIX_FMT_YUVJ420P;
    return planar420 && now.format == before.format && now.width == before.width && now.height == before.height &&
           now.width > 0 && now.height > 0;
}

}  // namespace

std::optional<std::vector<PictureBox>> changedBoxes(const AVFrame& now, const AVFrame& before) {
    if (!comparable(now, before))
        return std::nullopt;
    const int width = now.width, height = now.height;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const MarkChangedBlocksKernel mark = pixelKernels().markChangedBlocks;
    std::vector<uint8_t> marks(std::size_t((width + kBlockColumns - 1) / kBlockColumns));
    std::vector<PictureBox> boxes;
    // The boxes that reach the band before this one, which a box below may extend.
    std::vector<std::size_t> open, reaching;
    for (int top = 0; top < height; top += kBandRows) {
        const int bottom = std::min(height, top + kBandRows);
        // Cleared once per band: the marks gather over its rows in all three planes.
        std::fill(marks.begin(), marks.end(), 0);
        for (int y = top; y < bottom; ++y)
            mark(now.data[0] + std::ptrdiff_t(y) * now.linesize[0],
                 before.data[0] + std::ptrdiff_t(y) * before.linesize[0], width, kBlockColumns, marks.data());
        // Sixteen chroma samples span 32 luma columns, so they share the luma's mark. At height
        // 1081 the last band, 1072 to 1081, covers chroma rows 536 to 540.
        for (int plane = 1; plane < 3; ++plane)
            for (int y = top / 2; y < std::min(chromaHeight, (bottom + 1) / 2); ++y)
                mark(now.data[plane] + std::ptrdiff_t(y) * now.linesize[plane],
                     before.data[plane] + std::ptrdiff_t(y) * before.linesize[plane], chromaWidth, kBlockColumns / 2,
                     marks.data());
        reaching.clear();
        for (std::size_t block = 0; block < marks.size();) {
            if (!marks[block]) {
                ++block;
                continue;
            }
            const std::size_t first = block;
            while (block < marks.size() && marks[block])
                ++block;
            // At width 1000 the last block would end at 1024 and is cut to 1000.
            const PictureBox run{int(first) * kBlockColumns, top, std::min(width, int(block) * kBlockColumns), bottom};
            // Overlapping columns are not enough: a 64 by 16 box over a 1080 by 16 run stays
            // apart, as 34560 exceeds 1024 + 17280 + 8192.
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t index) {
                const PictureBox& box = boxes[index];
                return box.left < run.right && run.left < box.right && joinsCheaply(box, run);
            });
            if (above != open.end()) {
                boxes[*above] = joined(boxes[*above], run);
                // Indices stay valid while `boxes` grows. A box that takes two runs is listed
                // twice, which only repeats a test.
                reaching.push_back(*above);
            } else {
                reaching.push_back(boxes.size());
                boxes.push_back(run);
            }
        }
        // A box that no run reached in this band is closed for good.
        open.swap(reaching);
    }
    return boxes;
}

}  // namespace mirovan
