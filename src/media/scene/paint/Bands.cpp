#include "media/scene/paint/Bands.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/core/ThreadPool.h"

namespace mirovan {

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr qint64 kPixelsPerBand = 1920 * 1080;
constexpr int kMostBands = 4;

}  // namespace

void forEachBand(QImage& image, const std::function<void(QImage& band, int top)>& paint) {
    const qint64 pixels = qint64(image.width()) * image.height();
    // The cores the process may run on: a band beyond them only takes turns with another.
    const int cores = int(std::min<std::size_t>(ThreadPool::usableCoreCount(), kMostBands));
    const int bands = int(std::clamp<qint64>(pixels / kPixelsPerBand, 1, cores));
    if (bands == 1) {
        paint(image, 0);
        return;
    }
    uchar* bits = image.bits();
    std::vector<std::thread> threads;
    const int rows = image.height();
    for (int i = 0; i < bands; ++i) {
        const int top = rows * i / bands;
        const int bottom = rows * (i + 1) / bands;
        threads.emplace_back([&, top, bottom] {
            QImage band(bits + qsizetype(top) * image.bytesPerLine(), image.width(), bottom - top, image.bytesPerLine(),
                        image.format());
            paint(band, top);
        });
    }
    for (auto& thread : threads)
        thread.join();
}

}  // namespace mirovan
