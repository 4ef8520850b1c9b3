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

// An 8-bit premultiplied pixel (0xAARRGGBB) as a 16-bit one (QRgba64: red in the lowest
// word, alpha in the highest), each channel times 257 as Qt widens them.
inline uint64_t widened(uint32_t pixel) {
    const auto channel = [&](int shift) { return uint64_t((pixel >> shift) & 0xffu) * 257; };
    return channel(16) | channel(8) << 16 | channel(0) << 32 | channel(24) << 48;
}

// `source` laid over `target`, both 16-bit premultiplied, rounded as Qt's raster engine
// rounds ("source over" of QRgba64: x × a / 65535 as (t + (t >> 16) + 0x8000) >> 16).
inline uint64_t sourceOver(uint64_t source, uint64_t target) {
    const uint64_t alpha = source >> 48;
    if (alpha == 65535)
        return source;
    if (alpha == 0)
        return target;
    uint64_t result = 0;
    for (int shift = 0; shift < 64; shift += 16) {
        const uint64_t t = ((target >> shift) & 0xffffu) * (65535 - alpha);
        result |= (((source >> shift) & 0xffffu) + ((t + (t >> 16) + 0x8000u) >> 16)) << shift;
    }
    return result;
}

// The 8-bit picture through the coverage onto a 16-bit premultiplied target: each pixel
// cut as QPainter's DestinationIn cuts it, widened and laid over the target.
void drawThroughCoverageOnto16Bits(QImage& target, QPoint at, const QImage& picture, const QImage& coverage,
                                   QPoint coverageAt) {
    const QRect area = QRect(at, picture.size()).intersected(target.rect());
    const QRect covered(coverageAt, coverage.size());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* out = reinterpret_cast<uint64_t*>(target.scanLine(y));
        const auto* in = reinterpret_cast<const uint32_t*>(picture.constScanLine(y - at.y())) - at.x();
        const bool coveredRow = covered.top() <= y && y <= covered.bottom();
        const uint8_t* weights = coveredRow ? coverage.constScanLine(y - coverageAt.y()) - coverageAt.x() : nullptr;
        for (int x = area.left(); x <= area.right(); ++x) {
            // The coverage is full where it does not reach.
            const uint32_t weight = weights && covered.left() <= x && x <= covered.right() ? weights[x] : 255;
            out[x] = sourceOver(widened(weight == 255 ? in[x] : byteMul(in[x], weight)), out[x]);
        }
    }
}

}  // namespace

void drawThroughCoverage(QImage& target, QPoint at, const QImage& picture, const QImage& coverage, QPoint coverageAt) {
    if (picture.format() == QImage::Format_ARGB32_Premultiplied && coverage.format() == QImage::Format_Alpha8 &&
        target.format() == QImage::Format_RGBA64_Premultiplied) {
        drawThroughCoverageOnto16Bits(target, at, picture, coverage, coverageAt);
        return;
    }
    if (target.format() != QImage::Format_ARGB32_Premultiplied ||
        picture.format() != QImage::Format_ARGB32_Premultiplied || coverage.format() != QImage::Format_Alpha8) {
        // Other pictures take the painter's way.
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
