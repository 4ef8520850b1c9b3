#include "media/scene/paint/MaskPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <QPainter>
#include <QPainterPath>

#include "media/scene/paint/BilinearScale.h"
#include "media/scene/paint/ColorControls.h"
#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/MaskMorphology.h"
#include "media/scene/paint/SelectionRing.h"
#include "platform/core/pixels/RowMixing.h"

namespace mirovan {

namespace {

// A feathered mask blurred by more than this many pixels is drawn on a smaller copy.
constexpr double kSmallMaskSigma = 2;

QRectF pixelRect(const Rect& r, const QSize& size) {
    return {size.width() * r.minX(), size.height() * r.minY(), size.width() * r.width(), size.height() * r.height()};
}

// Where the region applies within `area`: alpha 1 inside its rounded rectangle, feathered
// when asked (grown by the feather, then blurred by half of it). A feathered mask is
// smooth, so it is drawn on a small copy and enlarged.
QImage rectMaskImage(const QRect& area, const QRectF& rect, double roundness, double feather) {
    const double sigma = 0.5 * feather;
    const double shrink = sigma > kSmallMaskSigma ? kSmallMaskSigma / sigma : 1;
    const QSize small(std::max(1, int(std::ceil(area.width() * shrink))),
                      std::max(1, int(std::ceil(area.height() * shrink))));
    QImage mask(small, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.scale(double(small.width()) / area.width(), double(small.height()) / area.height());
    painter.translate(-area.topLeft());
    const double radius = std::min(rect.width(), rect.height()) * 0.5 * std::clamp(roundness, 0.0, 1.0);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(-feather, -feather, feather, feather), radius + feather, radius + feather);
    painter.drawPath(path);
    painter.end();
    gaussianBlur(mask, sigma * shrink);
    if (small != area.size())
        mask = bilinearScaled(mask, area.size(), QRect(QPoint(0, 0), area.size()));
    return mask.convertToFormat(QImage::Format_Alpha8);
}

// The part of the picture a region's effect can reach.
QRect reach(const QRectF& rect, double feather, const QSize& size) {
    const double margin = 2.5 * feather + 2;
    return rect.adjusted(-margin, -margin, margin, margin).toAlignedRect().intersected(QRect(QPoint(0, 0), size));
}

QImage blurred(const QImage& source, const QRect& area, double sigma) {
    const int pad = static_cast<int>(std::ceil(3 * sigma));
    const QRect padded = area.adjusted(-pad, -pad, pad, pad).intersected(source.rect());
    // Read in place: the padded part as an image over the source's own pixels.
    const QImage piece(source.constScanLine(padded.top()) + padded.left() * 4, padded.width(), padded.height(),
                       source.bytesPerLine(), source.format());
    return gaussianBlurred(piece, sigma, area.translated(-padded.topLeft()));
}

// The picture's colours within `cut` alone, blurred over `area`: the picture weighted by
// the cut, blurred, and divided by the blurred cut (un-premultiplied and made opaque), so
// that nothing outside the cut bleeds in. Black where the blurred cut is empty. The cut
// covers nothing outside `cutCovered`, so the blur reads no further than that.
QImage blurredWithin(const QImage& source, const QImage& cut, const QRect& cutCovered, const QRect& area,
                     double sigma) {
    const int pad = static_cast<int>(std::ceil(3 * sigma));
    const QRect padded = area.adjusted(-pad, -pad, pad, pad)
                             .intersected(cutCovered.adjusted(-1, -1, 1, 1) | area)
                             .intersected(source.rect());
    QImage piece(padded.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < padded.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(padded.top() + y)) + padded.left();
        const uchar* weight = cut.constScanLine(padded.top() + y) + padded.left();
        auto* out = reinterpret_cast<uint32_t*>(piece.scanLine(y));
        for (int x = 0; x < padded.width(); ++x)
            out[x] = weight[x] == 255 ? in[x] : weight[x] == 0 ? 0 : mixPixels(0, in[x], (weight[x] * 256 + 127) / 255);
    }
    QImage effect = gaussianBlurred(piece, sigma, area.translated(-padded.topLeft()));
    for (int y = 0; y < effect.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(effect.scanLine(y));
        for (int x = 0; x < effect.width(); ++x)
            line[x] = qAlpha(line[x]) == 0 ? 0xff000000u : (qUnpremultiply(line[x]) | 0xff000000u);
    }
    return effect;
}

QImage pixelated(const QImage& source, const QRect& area, double cell) {
    // Cells are laid out from the picture's centre, each filled with its average colour.
    QImage effect(area.size(), QImage::Format_ARGB32_Premultiplied);
    const double cx = source.width() / 2.0;
    const double cy = source.height() / 2.0;
    const int firstX = static_cast<int>(std::floor((area.left() - cx) / cell));
    const int firstY = static_cast<int>(std::floor((area.top() - cy) / cell));
    QPainter painter(&effect);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.translate(-area.topLeft());
    for (int j = firstY; cy + j * cell < area.bottom() + 1; ++j) {
        for (int i = firstX; cx + i * cell < area.right() + 1; ++i) {
            const QRect box =
                QRectF(cx + i * cell, cy + j * cell, cell, cell).toAlignedRect().intersected(source.rect());
            if (box.isEmpty())
                continue;
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int y = box.top(); y <= box.bottom(); ++y) {
                const auto* line = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
                for (int x = box.left(); x <= box.right(); ++x)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (line[x] >> (8 * c)) & 0xff;
            }
            const uint64_t count = uint64_t(box.width()) * box.height();
            uint32_t average = 0;
            for (int c = 0; c < 4; ++c)
                average |= uint32_t((sum[c] + count / 2) / count) << (8 * c);
            painter.fillRect(box, QColor::fromRgba(qUnpremultiply(average)));
        }
    }
    return effect;
}

// Within `area`: result = before + presence × mask × (effect − before), channel by
// channel; `inverted` takes 1 − mask.
void blendThroughMask(QImage& result, const QRect& area, const QImage& effect, const QImage& mask, double presence,
                      bool inverted) {
    const uint32_t strength = static_cast<uint32_t>(std::lround(std::clamp(presence, 0.0, 1.0) * 255));
    // coverage × strength of 255², as a weight of 256, rounded.
    std::array<uint32_t, 256> weights{};
    for (uint32_t coverage = 0; coverage < 256; ++coverage)
        weights[coverage] = (coverage * strength * 256 + 255 * 255 / 2) / (255 * 255);
    for (int y = 0; y < area.height(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(result.scanLine(area.top() + y)) + area.left();
        const auto* eff = reinterpret_cast<const uint32_t*>(effect.constScanLine(y));
        const uchar* m = mask.constScanLine(y);
        for (int x = 0; x < area.width(); ++x) {
            const uint32_t weight = weights[inverted ? 255 - m[x] : m[x]];
            if (weight == 256)
                out[x] = eff[x];
            else if (weight != 0)
                out[x] = mixPixels(out[x], eff[x], weight);
        }
    }
}


}  // namespace

double maskBlurSigma(double strength, double width) { return (0.05 * std::clamp(strength, 0.0, 1.0) + 0.01) * width; }

double maskPixelCell(double strength, double width) { return (0.07 * std::clamp(strength, 0.0, 1.0) + 0.02) * width; }

QImage paintMasks(const QImage& video, const std::vector<ScheduledMask>& masks, const std::optional<Uuid>& selected) {
    QImage result = video.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (masks.empty() || result.isNull())
        return result;
    const QSize size = result.size();
    for (const ScheduledMask& scheduled : masks) {
        const MaskRegion& region = scheduled.region;
        const QRectF rect = pixelRect(scheduled.rect, size);
        const double s = std::clamp(region.strength, 0.0, 1.0);
        const double sigma = maskBlurSigma(s, size.width());
        const double feather = region.style == MaskStyle::blur && region.softEdge ? 0.3 * sigma : 0;
        const bool highlight = region.style == MaskStyle::highlight;
        const std::optional<SmartMaskImages>& followed = scheduled.followed;
        const bool shaped = followed && followed->softMask.size() == size;
        QRect covered = shaped ? followed->covered : QRect();
        const QImage followedMask = !shaped       ? QImage()
                                    : feather > 0 ? featheredMask(followed->softMask, feather, covered)
                                                  : followed->softMask;
        // A highlight changes everything outside its region, the others only their own.
        const QRect area = highlight ? result.rect() : shaped ? covered : reach(rect, feather, size);
        if (area.isEmpty())
            continue;
        const QImage mask = shaped ? followedMask.copy(area) : rectMaskImage(area, rect, region.roundness, feather);
        QImage effect;
        switch (region.style) {
        case MaskStyle::blur:
            // A followed object is blurred with its own colours (and those just around it
            // when its edge is soft), never the background's.
            if (shaped) {
                QRect cutCovered = followed->covered;
                const QImage cut = dilatedMask(followed->hardMask, 2 * feather, cutCovered);
                effect = blurredWithin(result, cut, cutCovered, area, sigma);
            } else {
                effect = blurred(result, area, sigma);
            }
            break;
        case MaskStyle::pixelate: effect = pixelated(result, area, maskPixelCell(s, size.width())); break;
        case MaskStyle::redact:
            effect = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            effect.fill(QColor::fromRgbF(0.06f, 0.06f, 0.07f));
            break;
        case MaskStyle::highlight: effect = colorControls(result, -0.45 * s - 0.12, 1 - 0.5 * s); break;
        }
        blendThroughMask(result, area, effect, mask, scheduled.presence, highlight);
        if (shaped && selected == region.id)
            selectionOutline(result, followed->shape, followed->isOutline);
    }
    return result;
}

}  // namespace mirovan
