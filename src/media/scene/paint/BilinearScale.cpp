#include "media/scene/paint/BilinearScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/scene/paint/PixelMix.h"

namespace mirovan {

namespace {

// For each of `count` output positions: the two source positions around its centre and
// the weight of the second, in 256ths.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<uint32_t> weight;
};

// Positions `from` … `from + count − 1` of a line of `fullCount` made from `sourceCount`.
Taps tapsFor(int from, int count, int fullCount, int sourceCount) {
    Taps taps;
    taps.first.resize(count);
    taps.second.resize(count);
    taps.weight.resize(count);
    const double step = double(sourceCount) / fullCount;
    for (int i = 0; i < count; ++i) {
        const double at = std::clamp((from + i + 0.5) * step - 0.5, 0.0, double(sourceCount - 1));
        const int lower = std::min(int(at), sourceCount - 1);
        taps.first[i] = lower;
        taps.second[i] = std::min(lower + 1, sourceCount - 1);
        taps.weight[i] = uint32_t(std::lround((at - lower) * 256));
    }
    return taps;
}

}  // namespace

QImage bilinearScaled(const QImage& image, QSize size, const QRect& part) {
    if (image.isNull() || part.isEmpty())
        return {};
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Taps across = tapsFor(part.left(), part.width(), size.width(), source.width());
    const Taps down = tapsFor(part.top(), part.height(), size.height(), source.height());
    // The source rows in reach widened once, then output rows mixed from two of them.
    const int firstRow = down.first.front();
    const int lastRow = down.second.back();
    QImage wide(part.width(), lastRow - firstRow + 1, QImage::Format_ARGB32_Premultiplied);
    for (int y = firstRow; y <= lastRow; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
        auto* out = reinterpret_cast<uint32_t*>(wide.scanLine(y - firstRow));
        for (int x = 0; x < part.width(); ++x)
            out[x] = mixPixels(in[across.first[x]], in[across.second[x]], across.weight[x]);
    }
    QImage result(part.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < part.height(); ++y) {
        const auto* upper = reinterpret_cast<const uint32_t*>(wide.constScanLine(down.first[y] - firstRow));
        const auto* lower = reinterpret_cast<const uint32_t*>(wide.constScanLine(down.second[y] - firstRow));
        auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
        const uint32_t weight = down.weight[y];
        if (weight == 0) {
            std::memcpy(out, upper, std::size_t(part.width()) * 4);
            continue;
        }
        mixRows(upper, lower, out, part.width(), weight);
    }
    return result;
}

QImage bilinearScaledCoverage(const QImage& coverage, QSize size) {
    if (coverage.isNull() || size.isEmpty())
        return {};
    const Taps across = tapsFor(0, size.width(), size.width(), coverage.width());
    const Taps down = tapsFor(0, size.height(), size.height(), coverage.height());
    QImage wide(size.width(), coverage.height(), QImage::Format_Alpha8);
    for (int y = 0; y < coverage.height(); ++y) {
        const uint8_t* in = coverage.constScanLine(y);
        uint8_t* out = wide.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const uint32_t w = across.weight[x];
            out[x] = uint8_t((in[across.first[x]] * (256 - w) + in[across.second[x]] * w) >> 8);
        }
    }
    QImage result(size, QImage::Format_Alpha8);
    for (int y = 0; y < size.height(); ++y) {
        const uint8_t* upper = wide.constScanLine(down.first[y]);
        const uint8_t* lower = wide.constScanLine(down.second[y]);
        uint8_t* out = result.scanLine(y);
        const uint32_t w = down.weight[y];
        for (int x = 0; x < size.width(); ++x)
            out[x] = uint8_t((upper[x] * (256 - w) + lower[x] * w) >> 8);
    }
    return result;
}

}  // namespace mirovan
