#include "media/scene/paint/CoverageBlend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <QPainter>

namespace mirovan {

namespace {

// x × a / 255 on each channel, rounded as Qt's raster engine rounds.
inline uint32_t byteMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

}  // namespace

void drawThroughCoverage(QImage& target, QPoint at, const QImage& picture, const QImage& coverage,
                         QPoint coverageAt) {
    if (target.format() != QImage::Format_ARGB32_Premultiplied ||
        picture.format() != QImage::Format_ARGB32_Premultiplied || coverage.format() != QImage::Format_Alpha8) {
        // Deeper pictures (ten-bit exports) take the painter's way.
        QImage cut = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter masked(&cut);
        masked.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        masked.drawImage(coverageAt - at, coverage);
        masked.end();
        QPainter(&target).drawImage(at, cut);
        return;
    }
    const QRect area = QRect(at, picture.size()).intersected(target.rect());
    if (area.isEmpty())
        return;
    const QRect covered(coverageAt, coverage.size());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(target.scanLine(y));
        const auto* in = reinterpret_cast<const uint32_t*>(picture.constScanLine(y - at.y())) - at.x();
        const uint8_t* weights = covered.top() <= y && y <= covered.bottom()
                                     ? coverage.constScanLine(y - coverageAt.y()) - coverageAt.x()
                                     : nullptr;
        // Columns the coverage reaches on this row; outside them the picture is drawn whole.
        const int coverFrom = weights ? std::max(area.left(), covered.left()) : area.right() + 1;
        const int coverTo = weights ? std::min(area.right(), covered.right()) : area.right();
        const auto copy = [&](int from, int to) {
            if (to >= from)
                std::memcpy(out + from, in + from, std::size_t(to - from + 1) * 4);
        };
        copy(area.left(), std::min(coverFrom, area.right() + 1) - 1);
        for (int x = coverFrom; x <= coverTo;) {
            // Runs of full coverage, four at a time, are plain copies.
            int run = x;
            while (run + 4 <= coverTo + 1) {
                uint32_t four;
                std::memcpy(&four, weights + run, 4);
                if (four != 0xffffffffu)
                    break;
                run += 4;
            }
            if (run > x) {
                copy(x, run - 1);
                x = run;
                continue;
            }
            const uint32_t weight = weights[x];
            if (weight == 255) {
                out[x] = in[x];
            } else if (weight != 0) {
                const uint32_t cut = byteMul(in[x], weight);
                out[x] = cut + byteMul(out[x], 255 - (cut >> 24));
            }
            ++x;
        }
        copy(std::max(coverTo + 1, area.left()), area.right());
    }
}

}  // namespace mirovan
