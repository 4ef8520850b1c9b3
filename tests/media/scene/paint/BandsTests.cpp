#include <sched.h>

#include <mutex>

#include <gtest/gtest.h>

#include <QPainter>

#include "media/scene/paint/Bands.h"

namespace mirovan {
namespace {

// Keeps the calling thread on the first `cores` of the cores it may use, until destroyed.
class PinnedThread {
public:
    explicit PinnedThread(int cores) {
        sched_getaffinity(0, sizeof m_original, &m_original);
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        for (int cpu = 0, left = cores; cpu < CPU_SETSIZE && left > 0; ++cpu)
            if (CPU_ISSET(cpu, &m_original)) {
                CPU_SET(cpu, &pinned);
                --left;
            }
        m_pinned = sched_setaffinity(0, sizeof pinned, &pinned) == 0 && CPU_COUNT(&pinned) == cores;
    }
    ~PinnedThread() { sched_setaffinity(0, sizeof m_original, &m_original); }
    bool pinned() const { return m_pinned; }

private:
    cpu_set_t m_original;
    bool m_pinned = false;
};

// A 4K picture is worth four bands, but a band on a core the process may not use only
// takes turns with another.
TEST(Bands, AreNoMoreThanTheCoresTheProcessMayUse) {
    for (const int cores : {1, 2}) {
        SCOPED_TRACE(cores);
        PinnedThread pin(cores);
        if (!pin.pinned())
            GTEST_SKIP() << "fewer than " << cores << " cores to run on";
        QImage image(3840, 2160, QImage::Format_ARGB32_Premultiplied);
        std::mutex mutex;
        int bands = 0, rows = 0;
        forEachBand(image, [&](QImage& band, int) {
            std::lock_guard lock(mutex);
            ++bands;
            rows += band.height();
        });
        EXPECT_EQ(bands, cores);
        EXPECT_EQ(rows, image.height());
    }
}

// A turned, scaled picture over a clip of its own, painted band by band, is pixel for
// pixel the one painting, and no band is tall enough for Qt to share it with its threads.
TEST(Bands, ShortBandsPaintWhatOnePaintingDoes) {
    QImage sprite(90, 120, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            sprite.setPixel(x, y, qPremultiply(qRgba(x * 2, y * 2, (x ^ y) & 0xff, 40 + (x + y) % 200)));
    QTransform turned;
    turned.translate(130, 20);
    turned.rotate(27);
    turned.scale(1.7, 1.9);
    const QRect clip(10, 30, 230, 200);
    const auto paint = [&](QImage& canvas, bool banded) {
        canvas.fill(qRgba(20, 60, 90, 255));
        QPainter painter(&canvas);
        painter.setClipRect(clip);
        const auto draw = [&] {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(turned, true);
            painter.setOpacity(0.8);
            painter.drawImage(0, 0, sprite);
        };
        if (banded)
            paintInSingleThreadBands(painter, turned.mapRect(QRectF(sprite.rect())).toAlignedRect(), [&] {
                EXPECT_LE(painter.clipBoundingRect().height(), 64);
                draw();
            });
        else
            draw();
    };
    QImage whole(260, 280, QImage::Format_ARGB32_Premultiplied), banded = whole;
    paint(whole, false);
    paint(banded, true);
    EXPECT_EQ(banded, whole);
}

}  // namespace
}  // namespace mirovan
