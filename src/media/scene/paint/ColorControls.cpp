/*
 * Adjusts saturation and brightness pixel by pixel on straight colours, then multiplies alpha back
 * in.
 */
#include "media/scene/paint/ColorControls.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

QImage colorControls(const QImage& image, double brightness, double saturation) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(in[x]);
            // Nothing can be divided out of a zero alpha, so such pixels stay fully transparent.
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            const double r = qRed(in[x]) / double(a), g = qGreen(in[x]) / double(a), b = qBlue(in[x]) / double(a);
            const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            const auto channel = [&](double c) {
                // Channel 100 at alpha 200 is 0.5; with luma 0.4, saturation 2 and brightness 0.1
                // it becomes 0.7, stored as 140. Clamping before the multiplication keeps each
                // channel no greater than alpha, as premultiplied pixels require.
                const double v = std::clamp(luma + saturation * (c - luma) + brightness, 0.0, 1.0);
                return int(std::lround(v * a));
            };
            out[x] = qRgba(channel(r), channel(g), channel(b), a);
        }
    }
    return result;
}

}  // namespace mirovan
