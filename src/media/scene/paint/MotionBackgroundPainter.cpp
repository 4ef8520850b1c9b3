#include "media/scene/paint/MotionBackgroundPainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "media/scene/paint/BilinearScale.h"
#include "media/scene/paint/MotionField.h"
#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

namespace {

// The fields are smooth: they are worked out on at most this many samples a side and
// enlarged, and only the grain is added at full size. Styles with crisp edges (steps,
// dots, contour lines) get twice as many.
int mostSamples(MotionStyle style) {
    switch (style) {
    case MotionStyle::dither:
    case MotionStyle::halftone:
    case MotionStyle::contours: return 192;
    default: return 96;
    }
}

// Grain of ±`spread` levels on every channel: a fixed tile of hashed noise, shifted to
// another place each frame, added with saturation four pixels at a time. The tile is
// kept per spread as the words each pixel adds to and takes from red, green and blue.
constexpr int kGrainTile = 256;

struct GrainTile {
    std::vector<uint32_t> raise;
    std::vector<uint32_t> lower;
};

std::shared_ptr<const GrainTile> grainTile(int spread) {
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const GrainTile>> tiles;
    std::lock_guard lock(mutex);
    auto& tile = tiles[spread];
    if (!tile) {
        auto made = std::make_shared<GrainTile>();
        made->raise.resize(std::size_t(kGrainTile) * kGrainTile);
        made->lower.resize(made->raise.size());
        for (uint32_t y = 0; y < uint32_t(kGrainTile); ++y) {
            for (uint32_t x = 0; x < uint32_t(kGrainTile); ++x) {
                uint32_t h = x * 374761393u + y * 668265263u;
                h = (h ^ (h >> 13)) * 1274126177u;
                const int offset = int((h ^ (h >> 16)) >> 24) * (2 * spread + 1) / 256 - spread;
                const uint32_t channels = uint32_t(std::abs(offset)) * 0x010101u;
                (offset > 0 ? made->raise : made->lower)[y * kGrainTile + x] = channels;
            }
        }
        tile = std::move(made);
    }
    return tile;
}

void addGrain(QImage& image, double amount, double time) {
    const int spread = int(std::lround(std::clamp(amount, 0.0, 1.0) * 255));
    if (spread == 0)
        return;
    // The tile's place this frame; across in steps of four, so four pixels never wrap.
    uint32_t frame = static_cast<uint32_t>(std::llround(time * 60)) * 2246822519u;
    frame = (frame ^ (frame >> 15)) * 2654435761u;
    const int shiftX = int((frame >> 8) & 63) * 4, shiftY = int(frame >> 24);
    const std::shared_ptr<const GrainTile> tile = grainTile(spread);
    const GrainRowKernel grainRow = pixelKernels().grainRow;
    for (int y = 0; y < image.height(); ++y) {
        const std::size_t row = std::size_t((y + shiftY) & (kGrainTile - 1)) * kGrainTile;
        grainRow(reinterpret_cast<uint32_t*>(image.scanLine(y)), image.width(), tile->raise.data() + row,
                 tile->lower.data() + row, shiftX, kGrainTile);
    }
}

}  // namespace

QImage motionBackgroundImage(const MotionPreset& preset, QSize size, double time) {
    if (size.isEmpty())
        return {};
    const double aspect = double(size.width()) / size.height();
    const double shrink = std::min(1.0, double(mostSamples(preset.style)) / std::max(size.width(), size.height()));
    const QSize samples(std::max(1, int(std::lround(size.width() * shrink))),
                        std::max(1, int(std::lround(size.height() * shrink))));
    QImage small = motionField(preset, samples, aspect, time);
    QImage image = small.size() == size ? std::move(small) : bilinearScaled(small, size, QRect(QPoint(0, 0), size));
    addGrain(image, preset.grain * 0.25, time);
    return image;
}

}  // namespace mirovan
