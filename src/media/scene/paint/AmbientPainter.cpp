/*
 * Turns colour palettes into two soft pictures, a fill and a glow. Both start as a tiny image with
 * one pixel per colour, which is stretched and then blurred. The glow's sizes come from one set of
 * measures, shared with the outset that callers can ask for, so the picture and its reported reach
 * stay in step.
 */
#include "media/scene/paint/AmbientPainter.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "media/scene/paint/ColorControls.h"
#include "media/scene/paint/GaussianBlur.h"

namespace mirovan::ambient {

namespace {

constexpr double kPhoneUnits = 48;

int channel(double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); }

// Lengths in phone units. Strength 0 gives a blur factor of 0.3, a growth of 4.8 and a margin of
// 2.4 + 37.44 = 39.84; strength 1 gives 0.7, 19.2 and 96.96. The margin covers half the growth
// plus 2.6 wide blur radii, which leaves the blur room to fade out. The floor of 0.1 on the aspect
// avoids a division by zero and caps the height at 480.
struct GlowMeasures {
    double phoneHeight, wideBlur, growth, margin;

    static GlowMeasures of(double strength, double aspect) {
        const double b = 0.3 + 0.4 * strength;
        const double g = 1.1 + 0.3 * strength;
        const double growth = kPhoneUnits * (g - 1);
        return {kPhoneUnits / std::max(0.1, aspect), b, growth, growth / 2 + 2.6 * kPhoneUnits * b};
    }
};

// The blur runs at full opacity on a converted image, and the result is then painted once onto a
// transparent one, which scales colour and alpha together.
QImage blurredWithAlpha(const QImage& source, double radius, double alpha) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    gaussianBlur(image, radius);
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(alpha);
    painter.drawImage(0, 0, image);
    return faded;
}

}  // namespace

std::optional<QImage> gridImage(const std::vector<RGBAColor>& colours, int width, int height) {
    // Widening before the multiplication keeps the expected count from overflowing int.
    if (width <= 0 || height <= 0 || colours.size() != static_cast<std::size_t>(width) * height)
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const RGBAColor& c = colours[static_cast<std::size_t>(y) * width + x];
            // A colour's own alpha is dropped. Opaque pixels are the same premultiplied or not, so
            // they can be written straight into the row.
            row[x] = qRgb(channel(c.red), channel(c.green), channel(c.blue));
        }
    }
    return image;
}

std::optional<QImage> blurredImage(const std::vector<RGBAColor>& colours) {
    const auto grid = gridImage(colours, 4, 4);
    if (!grid)
        return std::nullopt;
    QImage image = grid->scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    gaussianBlur(image, 6);
    return image;
}

double glowOutset(double strength) {
    // Any aspect would do here, as the margin depends on strength alone; strength 0 gives 0.83.
    const GlowMeasures m = GlowMeasures::of(strength, 1);
    return m.margin / kPhoneUnits;
}

std::optional<QImage> ambientImage(const std::vector<RGBAColor>& colours, double strength, double aspect) {
    const auto grid = gridImage(colours, 6, 12);
    if (!grid)
        return std::nullopt;
    const GlowMeasures m = GlowMeasures::of(strength, aspect);
    const QSize size(static_cast<int>(std::ceil(kPhoneUnits + 2 * m.margin)),
                     static_cast<int>(std::ceil(m.phoneHeight + 2 * m.margin)));
    QImage block(size, QImage::Format_ARGB32_Premultiplied);
    block.fill(Qt::transparent);
    {
        // The scope ends this painter before `block` is read below.
        QPainter painter(&block);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The grown block starts half the growth before the phone's edge: at strength 0 it begins
        // at 37.44 and the phone at 39.84.
        const double inset = m.margin - m.growth / 2;
        painter.drawImage(QRectF(inset, inset, kPhoneUnits + m.growth, m.phoneHeight + m.growth), *grid);
    }
    const QImage controlled = colorControls(block, 0.1 * strength + 0.03, 0.35 * strength + 1.1);
    const QImage tight = blurredWithAlpha(controlled, (0.06 * strength + 0.16) * kPhoneUnits, 0.55 * strength + 0.45);
    QImage glow = blurredWithAlpha(controlled, kPhoneUnits * m.wideBlur, 0.65 * strength + 0.35);
    QPainter painter(&glow);
    // The tight blur goes over the wide one, so the colour stays strongest near the block.
    painter.drawImage(0, 0, tight);
    return glow;
}

}  // namespace mirovan::ambient
