#include "media/scene/paint/CastShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QColor>

#include "media/scene/paint/GaussianBlur.h"
#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

namespace {

QImage coverageOf(const QImage& caster, int padding) {
    QImage alpha(caster.width() + 2 * padding, caster.height() + 2 * padding, QImage::Format_Alpha8);
    alpha.fill(0);
    const QImage source = caster.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
        uint8_t* out = alpha.scanLine(y + padding) + padding;
        for (int x = 0; x < source.width(); ++x)
            out[x] = uint8_t(in[x] >> 24);
    }
    return alpha;
}

// Lays `silhouette`, moved down by `drop` rows, over `target` (same sizes).
void layOver(QImage& target, const QImage& silhouette, int drop) {
    for (int y = 0; y < target.height(); ++y) {
        const int from = y - drop;
        if (from < 0 || from >= silhouette.height())
            continue;
        uint8_t* out = target.scanLine(y);
        pixelKernels().coverageOverRow(silhouette.constScanLine(from), out, out, target.width());
    }
}

// `below` laid under `target`, moved down by `drop` rows.
void layUnder(QImage& target, const QImage& below, int drop) {
    for (int y = 0; y < target.height(); ++y) {
        const int from = y - drop;
        if (from < 0 || from >= below.height())
            continue;
        uint8_t* out = target.scanLine(y);
        pixelKernels().coverageOverRow(out, below.constScanLine(from), out, target.width());
    }
}

}  // namespace

QImage castShadows(const QImage& caster, int padding, const std::vector<ShadowCast>& casts) {
    QImage coverage = coverageOf(caster, padding);
    QImage shadows(coverage.size(), QImage::Format_Alpha8);
    shadows.fill(0);
    for (const ShadowCast& cast : casts) {
        const auto opacity = uint8_t(QColor::fromRgbF(0, 0, 0, float(std::clamp(cast.opacity, 0.0, 1.0))).alpha());
        QImage silhouette(coverage.size(), QImage::Format_Alpha8);
        for (int y = 0; y < coverage.height(); ++y)
            pixelKernels().scaleCoverageRow(coverage.constScanLine(y), silhouette.scanLine(y), coverage.width(),
                                            opacity);
        gaussianBlurCoverage(silhouette, cast.sigma);
        const int drop = int(std::lround(cast.drop));
        layOver(shadows, silhouette, drop);
        layUnder(coverage, silhouette, drop);
    }
    QImage black(shadows.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < shadows.height(); ++y) {
        const uint8_t* in = shadows.constScanLine(y);
        auto* out = reinterpret_cast<uint32_t*>(black.scanLine(y));
        for (int x = 0; x < shadows.width(); ++x)
            out[x] = uint32_t(in[x]) << 24;
    }
    return black;
}

}  // namespace mirovan
