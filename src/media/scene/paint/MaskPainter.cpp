#include "media/scene/paint/MaskPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QPainter>
#include <QPainterPath>

#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

namespace {

QRectF pixelRect(const Rect& r, const QSize& size) {
    return {size.width() * r.minX(), size.height() * r.minY(), size.width() * r.width(), size.height() * r.height()};
}

// Where the region applies: alpha 1 inside its rounded rectangle, feathered when asked.
QImage regionMask(const QSize& size, const QRectF& rect, double roundness, double feather) {
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double radius = std::min(rect.width(), rect.height()) * 0.5 * std::clamp(roundness, 0.0, 1.0);
    // Feathering grows the shape by the feather and then blurs it by half of that.
    const QRectF grown = rect.adjusted(-feather, -feather, feather, feather);
    QPainterPath path;
    path.addRoundedRect(grown, radius + feather, radius + feather);
    painter.drawPath(path);
    painter.end();
    if (feather > 0) {
        QImage soft = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        gaussianBlur(soft, 0.5 * feather);
        mask = soft.convertToFormat(QImage::Format_Alpha8);
    }
    return mask;
}

// The area a region's effect can reach: its rectangle grown by the feather and blur.
QRect reach(const QRectF& rect, double margin, const QSize& size) {
    return rect.adjusted(-margin, -margin, margin, margin).toAlignedRect().intersected(QRect(QPoint(0, 0), size));
}

void blurInto(QImage& effect, const QImage& source, const QRect& area, double sigma) {
    const QRect padded = area.adjusted(-int(3 * sigma), -int(3 * sigma), int(3 * sigma), int(3 * sigma))
                             .intersected(source.rect());
    QImage piece = source.copy(padded);
    gaussianBlur(piece, sigma);
    QPainter painter(&effect);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(padded.topLeft(), piece);
}

void pixelateInto(QImage& effect, const QImage& source, const QRect& area, double cell) {
    // Cells are laid out from the picture's centre, each filled with its average colour.
    const double cx = source.width() / 2.0;
    const double cy = source.height() / 2.0;
    const int firstX = static_cast<int>(std::floor((area.left() - cx) / cell));
    const int firstY = static_cast<int>(std::floor((area.top() - cy) / cell));
    QPainter painter(&effect);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int j = firstY; cy + j * cell < area.bottom() + 1; ++j) {
        for (int i = firstX; cx + i * cell < area.right() + 1; ++i) {
            const QRect box = QRectF(cx + i * cell, cy + j * cell, cell, cell).toAlignedRect().intersected(source.rect());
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
}

// The picture dimmed and desaturated everywhere: the highlight's surroundings.
void dimInto(QImage& effect, const QImage& source, double strength) {
    const double brightness = -0.45 * strength - 0.12;
    const double saturation = 1 - 0.5 * strength;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(effect.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            const double r = qRed(in[x]) / double(a), g = qGreen(in[x]) / double(a), b = qBlue(in[x]) / double(a);
            const double luma = 0.2125 * r + 0.7154 * g + 0.0721 * b;
            const auto channel = [&](double c) {
                const double v = std::clamp(luma + saturation * (c - luma) + brightness, 0.0, 1.0);
                return int(std::lround(v * a));
            };
            out[x] = qRgba(channel(r), channel(g), channel(b), a);
        }
    }
}

// result = before + presence × mask × (effect − before), channel by channel.
void blendThroughMask(QImage& result, const QImage& effect, const QImage& mask, double presence) {
    for (int y = 0; y < result.height(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
        const auto* eff = reinterpret_cast<const uint32_t*>(effect.constScanLine(y));
        const uchar* m = mask.constScanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            if (m[x] == 0)
                continue;
            const double w = presence * m[x] / 255.0;
            uint32_t mixed = 0;
            for (int c = 0; c < 4; ++c) {
                const double from = (out[x] >> (8 * c)) & 0xff;
                const double to = (eff[x] >> (8 * c)) & 0xff;
                mixed |= uint32_t(std::lround(from + w * (to - from))) << (8 * c);
            }
            out[x] = mixed;
        }
    }
}

}  // namespace

double maskBlurSigma(double strength, double width) { return (0.05 * std::clamp(strength, 0.0, 1.0) + 0.01) * width; }

double maskPixelCell(double strength, double width) { return (0.07 * std::clamp(strength, 0.0, 1.0) + 0.02) * width; }

QImage paintMasks(const QImage& video, const std::vector<ScheduledMask>& masks) {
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
        const QImage mask = regionMask(size, rect, region.roundness, feather);
        const QRect area = region.style == MaskStyle::highlight ? result.rect() : reach(rect, 2 * feather + 1, size);
        QImage effect = result;
        switch (region.style) {
        case MaskStyle::blur: blurInto(effect, result, area, sigma); break;
        case MaskStyle::pixelate: pixelateInto(effect, result, area, maskPixelCell(s, size.width())); break;
        case MaskStyle::redact: {
            QPainter painter(&effect);
            painter.fillRect(area, QColor::fromRgbF(0.06f, 0.06f, 0.07f));
            break;
        }
        case MaskStyle::highlight: {
            // The region keeps the picture; everything else is dimmed.
            dimInto(effect, result, s);
            QImage inverse = mask;
            for (int y = 0; y < inverse.height(); ++y) {
                uchar* line = inverse.scanLine(y);
                for (int x = 0; x < inverse.width(); ++x)
                    line[x] = uchar(255 - line[x]);
            }
            blendThroughMask(result, effect, inverse, scheduled.presence);
            continue;
        }
        }
        blendThroughMask(result, effect, mask, scheduled.presence);
    }
    return result;
}

}  // namespace mirovan
