/*
 * Splits picture work by rows or columns, either over several threads or into small clipped steps
 * on one. The threaded calls share one rule for the number of spans, which falls back to a plain
 * call on the caller's thread when there is too little work. Work given to them may run at the
 * same time on different spans, so it must not write to shared state unguarded.
 */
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

int spanCount(int count, qint64 pixelsEach, qint64 pixelsPerSpan) {
    // The cores the process may run on: a span beyond them only takes turns with another.
    const int cores = int(std::min<std::size_t>(ThreadPool::usableCoreCount(), kMostBands));
    // The division rounds down, so a span is added only once it is full: 2560 × 1440 makes 1 band,
    // and 3840 × 2160 makes 4 if there are as many cores.
    return int(std::clamp<qint64>(qint64(count) * pixelsEach / std::max<qint64>(1, pixelsPerSpan), 1,
                                  std::max(1, std::min(cores, count))));
}

}  // namespace

void forEachSpan(int count, qint64 pixelsEach, qint64 pixelsPerSpan,
                 const std::function<void(int first, int end)>& work) {
    if (count <= 0)
        return;
    const int spans = spanCount(count, pixelsEach, pixelsPerSpan);
    if (spans == 1) {
        work(0, count);
        return;
    }
    // Each end is computed like the next start, so spans meet without gaps or overlap: 10 items in
    // 4 spans split at 2, 5 and 7.
    parallelEach(helpersAtThisThreadsPriority(), std::size_t(spans - 1), std::size_t(spans),
                 [&](std::size_t i) { work(count * int(i) / spans, count * (int(i) + 1) / spans); });
}

void forEachCoverageRowSpan(const QImage& image, const std::function<void(int first, int end)>& work) {
    forEachSpan(image.height(), image.width(), kCoveragePixelsPerSpan, work);
}

void forEachBand(QImage& image, const std::function<void(QImage& band, int top)>& paint) {
    // An empty image also counts as one band, so `paint` still gets a call.
    if (spanCount(image.height(), image.width(), kPixelsPerBand) == 1) {
        paint(image, 0);
        return;
    }
    // Taken once before the threads start, because `bits()` may detach the image and move its
    // pixels.
    uchar* bits = image.bits();
    forEachSpan(image.height(), image.width(), kPixelsPerBand, [&](int top, int bottom) {
        QImage band(bits + qsizetype(top) * image.bytesPerLine(), image.width(), bottom - top, image.bytesPerLine(),
                    image.format());
        paint(band, top);
    });
}

void paintInSingleThreadBands(QPainter& painter, const QRect& area, const std::function<void()>& paint) {
    for (int top = area.top(); top <= area.bottom(); top += kSingleThreadRows) {
        painter.save();
        // `bottom()` is the last row itself, hence the + 1: 150 rows make bands of 64, 64 and 22.
        // Intersecting keeps the caller's clip, and the restore stops one band's clip from
        // emptying the next.
        painter.setClipRect(QRect(area.left(), top, area.width(), std::min(kSingleThreadRows, area.bottom() + 1 - top)),
                            Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

}  // namespace mirovan
