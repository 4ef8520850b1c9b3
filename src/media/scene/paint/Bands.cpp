#include "media/scene/paint/Bands.h"

#include <algorithm>

#include <QPainter>

#include "platform/core/ParallelEach.h"
#include "platform/core/SharedHelpers.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr qint64 kPixelsPerBand = 1920 * 1080;
constexpr int kMostBands = 4;
constexpr int kSingleThreadRows = 64;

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
    const int rows = image.height();
    parallelEach(helpersAtThisThreadsPriority(), std::size_t(bands - 1), std::size_t(bands), [&](std::size_t i) {
        const int top = rows * int(i) / bands;
        const int bottom = rows * (int(i) + 1) / bands;
        QImage band(bits + qsizetype(top) * image.bytesPerLine(), image.width(), bottom - top, image.bytesPerLine(),
                    image.format());
        paint(band, top);
    });
}

void paintInSingleThreadBands(QPainter& painter, const QRect& area, const std::function<void()>& paint) {
    for (int top = area.top(); top <= area.bottom(); top += kSingleThreadRows) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(), std::min(kSingleThreadRows, area.bottom() + 1 - top)),
                            Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

}  // namespace mirovan
