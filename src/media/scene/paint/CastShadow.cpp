/*
 * Builds stacked drop shadows from a caster's alpha. Two byte layers run through the casts:
 * `coverage`, the caster plus the shadows so far, from which each silhouette is made, and
 * `shadows`, which gathers the silhouettes without the caster. The casts therefore depend on their
 * order, and the result becomes black pixels only at the end.
 */
#include "media/scene/paint/CastShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QColor>

#include "media/scene/paint/Bands.h"
#include "media/scene/paint/GaussianBlur.h"
#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

namespace {

QImage coverageOf(const QImage& caster, int padding) {
    QImage alpha(caster.width() + 2 * padding, caster.height() + 2 * padding, QImage::Format_Alpha8);
    alpha.fill(0);
    const QImage source = caster.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    uchar* bits = alpha.bits();
    forEachCoverageRowSpan(source, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
            // Shifts by the padding both ways, so with padding 10 the caster's first pixel lands
            // at (10, 10); the border keeps the zeros filled in above.
            uint8_t* out = bits + qsizetype(y + padding) * alpha.bytesPerLine() + padding;
            for (int x = 0; x < source.width(); ++x)
                out[x] = uint8_t(in[x] >> 24);
        }
    });
    return alpha;
}

// Lays `silhouette`, moved down by `drop` rows, over `target` (same sizes), or under it
// when `under`.
void layMovedDown(QImage& target, const QImage& silhouette, int drop, bool under) {
    uchar* bits = target.bits();
    forEachCoverageRowSpan(target, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // With drop 3, row 10 takes silhouette row 7, and rows 0 to 2 have no source and keep
            // what they hold. A negative drop moves the silhouette up.
            const int from = y - drop;
            if (from < 0 || from >= silhouette.height())
                continue;
            uint8_t* out = bits + qsizetype(y) * target.bytesPerLine();
            const uint8_t* moved = silhouette.constScanLine(from);
            pixelKernels().coverageOverRow(under ? out : moved, under ? moved : out, out, target.width());
        }
    });
}

}  // namespace

QImage castShadows(const QImage& caster, int padding, const std::vector<ShadowCast>& casts) {
    QImage coverage = coverageOf(caster, padding);
    QImage shadows(coverage.size(), QImage::Format_Alpha8);
    shadows.fill(0);
    for (const ShadowCast& cast : casts) {
        // fromRgbF accepts alpha from 0 to 1 only, hence the clamp; going through QColor gives
        // Qt's own rounding to a byte.
        const auto opacity = uint8_t(QColor::fromRgbF(0, 0, 0, float(std::clamp(cast.opacity, 0.0, 1.0))).alpha());
        QImage silhouette(coverage.size(), QImage::Format_Alpha8);
        uchar* silhouetteBits = silhouette.bits();
        forEachCoverageRowSpan(coverage, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                pixelKernels().scaleCoverageRow(coverage.constScanLine(y),
                                                silhouetteBits + qsizetype(y) * silhouette.bytesPerLine(),
                                                coverage.width(), opacity);
        });
        gaussianBlurCoverage(silhouette, cast.sigma);
        // Rows move whole, so a drop of 2.6 becomes 3.
        const int drop = int(std::lround(cast.drop));
        layMovedDown(shadows, silhouette, drop, false);
        // Has to follow the making of this silhouette: it is what lets the next cast include this
        // shadow.
        layMovedDown(coverage, silhouette, drop, true);
    }
    QImage black(shadows.size(), QImage::Format_ARGB32_Premultiplied);
    uchar* blackBits = black.bits();
    forEachCoverageRowSpan(shadows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uint8_t* in = shadows.constScanLine(y);
            auto* out = reinterpret_cast<uint32_t*>(blackBits + qsizetype(y) * black.bytesPerLine());
            // Black has zero colour channels at any alpha, so the shift alone gives a valid
            // premultiplied pixel: 128 becomes 0x80000000.
            for (int x = 0; x < shadows.width(); ++x)
                out[x] = uint32_t(in[x]) << 24;
        }
    });
    return black;
}

}  // namespace mirovan
