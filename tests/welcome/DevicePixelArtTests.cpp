#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "fakes/TestApplication.h"
#include "welcome/art/ConcentricRings.h"
#include "welcome/art/DevicePixels.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

// How far two pictures of the same size part: the largest channel difference, and the
// summed alpha of each (the amount of paint laid down).
struct Difference {
    int largest = 0;
    double alphaA = 0;
    double alphaB = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    Difference difference;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            difference.largest = std::max({difference.largest, std::abs(qRed(p) - qRed(q)),
                                           std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                           std::abs(qAlpha(p) - qAlpha(q))});
            difference.alphaA += qAlpha(p);
            difference.alphaB += qAlpha(q);
        }
    }
    return difference;
}

// A transparent picture of 200 × 160 points at `ratio` in `format`, with `draw` painted
// at `offset` and `opacity`, inside `clip` when it is valid.
template <typename Draw>
QImage render(double ratio, QPointF offset, double opacity, Draw draw,
              QImage::Format format = QImage::Format_ARGB32_Premultiplied, const QRectF& clip = {}) {
    apptest::ensureApplication();
    QImage image(static_cast<int>(200 * ratio), static_cast<int>(160 * ratio), format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (clip.isValid())
        painter.setClipRect(clip);
    painter.translate(offset);
    painter.setOpacity(opacity);
    draw(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The band inside `outer` and outside `inner`, filled by Qt's own rasterizer.
QPainterPath bandPath(const QPainterPath& outer, const QPainterPath& inner) {
    QPainterPath band = outer;
    band.addPath(inner);
    band.setFillRule(Qt::OddEvenFill);
    return band;
}

TEST(ConcentricRingsTest, RingsMatchTheBandsQtFillsAtAnyRatioPlaceAndOpacity) {
    const QPointF centre(100, 80);
    const QColor colour(242, 107, 74, 140);
    // Thin and thick, overlapping, faded, hidden and spilling past the picture.
    const std::array<RingBand, 4> rings{{{10, 2, 0.9}, {40, 6, 0.5}, {44, 5, 1}, {95, 20, 0.7}}};
    // Laid straight on premultiplied and opaque pictures (a window's), and drawn as a
    // picture on any other; whole, or inside a clip that cuts through the rings.
    const struct {
        double ratio;
        QPointF offset;
        double opacity;
        QImage::Format format;
        QRectF clip;
    } cases[] = {
        {1, {0, 0}, 1, QImage::Format_ARGB32_Premultiplied, {}},
        {2, {0, 0}, 1, QImage::Format_ARGB32_Premultiplied, {}},
        {2, {0.3, -0.7}, 0.6, QImage::Format_ARGB32_Premultiplied, {}},
        {1.5, {0.25, 0.5}, 1, QImage::Format_ARGB32_Premultiplied, {}},
        {2, {0, 0}, 1, QImage::Format_ARGB32_Premultiplied, {30, 50, 90, 45}},
        {2, {0, 0}, 0.8, QImage::Format_RGB32, {}},
        {2, {0, 0}, 1, QImage::Format_RGB32, {110, 0, 60, 160}},
        {2, {0.3, -0.7}, 0.6, QImage::Format_ARGB32, {}},
        {2, {0, 0}, 1, QImage::Format_ARGB32, {30, 50, 90, 45}},
    };
    for (const auto& [ratio, offset, opacity, format, clip] : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << format << ", clip " << clip.width());
        const QImage ours = render(
            ratio, offset, opacity,
            [&](QPainter& painter) { paintConcentricRings(painter, centre, rings, colour); }, format, clip);
        const QImage qts = render(
            ratio, offset, opacity,
            [&](QPainter& painter) {
                for (const RingBand& ring : rings) {
                    QPainterPath outer;
                    outer.addEllipse(centre, ring.outerRadius, ring.outerRadius);
                    QPainterPath inner;
                    const double hole = ring.outerRadius - ring.width;
                    inner.addEllipse(centre, hole, hole);
                    QColor faded = colour;
                    faded.setAlphaF(colour.alphaF() * ring.opacity);
                    painter.fillPath(bandPath(outer, inner), faded);
                }
            },
            format, clip);
        const Difference difference = compare(ours, qts);
        // Edge pixels are shaded by distance here and by area in Qt: they part by a
        // fraction of a pixel's coverage, never by a band's worth. The painter's opacity
        // is laid on the finished picture, whose faint pixels round down a little.
        EXPECT_LE(difference.largest, 40) << ratio;
        EXPECT_NEAR(difference.alphaA / difference.alphaB, 1, 0.02) << "the same paint in all, at " << ratio;
    }
}

TEST(SoftLayersTest, OutlinesLaidOnWholePixelsMatchTheOutlineDrawnInPlace) {
    const struct {
        QRectF rect;
        double radius, width;
        QPointF offset;
    } cases[] = {
        {{20, 20, 150, 110}, 14, 0.5, {0, 0}},      // a hairline
        {{20.3, 20.6, 150, 110}, 14, 1, {0.1, 0}},  // between pixels
        {{30, 40, 140, 34}, 17, 1.5, {0, 0.25}},    // a capsule
        {{30, 30, 20, 20}, 2, 6, {0, 0}},           // wider than its corners
        {{10, 10, 180, 140}, 54, 3, {0.5, 0.5}},    // round enough to cover more than its sides
    };
    for (const auto& c : cases) {
        // Copies: Clang 14 lambdas capture no structured binding.
        const QRectF rect = c.rect;
        const double radius = c.radius, width = c.width;
        const QPointF offset = c.offset;
        const QColor colour(255, 255, 255, 90);
        const QImage laid = render(2, offset, 0.8, [&](QPainter& painter) {
            strokeInside(painter, rect, radius, colour, width);
        });
        const QImage inPlace = render(2, offset, 0.8, [&](QPainter& painter) {
            const QRectF inner = rect.adjusted(width, width, -width, -width);
            painter.fillPath(bandPath(roundedRect(rect, radius), roundedRect(inner, std::max(0.0, radius - width))),
                             colour);
        });
        const Difference difference = compare(laid, inPlace);
        // Placed within a sixteenth of a pixel, with the opacity laid on the finished picture.
        EXPECT_LE(difference.largest, 8) << rect.x() << "," << rect.y() << " radius " << radius;
        EXPECT_NEAR(difference.alphaA / difference.alphaB, 1, 0.01) << rect.x() << "," << rect.y();
    }
}

TEST(DevicePixelsTest, APictureIsLaidPixelForPixelWhateverRatioItCarries) {
    // Two columns of colour, 4 × 4 pixels each, with the part taken from the second.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    for (const double carried : {1.0, 2.0}) {
        picture.setDevicePixelRatio(carried);
        const QImage laid = render(2, {0, 0}, 1, [&](QPainter& painter) {
            drawOnDevicePixels(painter, QPoint(10, 2), picture, QRect(2, 0, 6, 4));
        });
        for (int x = 8; x < 18; ++x) {
            const QRgb expected = x < 10 || x >= 16 ? 0 : x < 12 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            EXPECT_EQ(laid.pixel(x, 4), expected) << "carrying " << carried << ", at " << x;
        }
    }
}

TEST(ConcentricRingsTest, RingsLaidBandByBandAreTheRingsLaidWholeAndLeaveWhatIsHiddenAlone) {
    apptest::ensureApplication();
    const QPointF centre(100.3, 80.6);
    const QColor colour(242, 107, 74, 140);
    const std::array<RingBand, 3> rings{{{12, 1.1, 0.9}, {46, 4.2, 0.55}, {95, 8.6, 0.1}}};
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage base(static_cast<int>(200 * ratio), static_cast<int>(160 * ratio), QImage::Format_RGB32);
        base.setDevicePixelRatio(ratio);
        base.fill(QColor(231, 227, 219));
        QImage whole = base.copy();
        {
            QPainter painter(&whole);
            paintConcentricRings(painter, centre, rings, colour);
        }
        // Over a square that hides part of the two smaller rings.
        const RoundedPixels hidden{QRectF(70 * ratio, 60 * ratio, 50 * ratio, 40 * ratio), 12 * ratio};
        QImage banded = base.copy();
        {
            QPainter painter(&banded);
            const RingPixels pixels(painter, centre, rings, colour);
            ASSERT_TRUE(pixels.laysStraight());
            for (int top = 0; top < banded.height(); top += 7)
                pixels.lay(banded, QRect(0, top, banded.width(), 7), &hidden);
        }
        int hiddenPixels = 0;
        for (int y = 0; y < banded.height(); ++y) {
            const auto [first, last] = hidden.columns(y);
            for (int x = 0; x < banded.width(); ++x) {
                const bool isHidden = first <= x && x <= last;
                hiddenPixels += isHidden ? 1 : 0;
                ASSERT_EQ(banded.pixel(x, y), (isHidden ? base : whole).pixel(x, y)) << "at " << x << "," << y;
            }
        }
        EXPECT_GT(hiddenPixels, 1500 * ratio * ratio);
    }
}

TEST(DevicePixelsTest, TheRoundedPixelsAreThoseWhollyInsideTheRoundedRectangle) {
    const RoundedPixels rounded{QRectF(10.5, 20.25, 40, 30), 8};
    // Whether `point` lies inside the outline: inside the rectangle, and inside the circle
    // of the corner whose square it lies in.
    const auto within = [&](QPointF point) {
        const QRectF& rect = rounded.rect;
        const double r = rounded.radius;
        if (!rect.contains(point))
            return false;
        const double cornerX = std::clamp(point.x(), rect.left() + r, rect.right() - r);
        const double cornerY = std::clamp(point.y(), rect.top() + r, rect.bottom() - r);
        return std::hypot(point.x() - cornerX, point.y() - cornerY) <= r;
    };
    for (int y = 15; y < 55; ++y) {
        const auto [first, last] = rounded.columns(y);
        for (int x = 5; x < 55; ++x) {
            // A pixel inside has its four corners inside (the outline is convex).
            const bool inside = within(QPointF(x, y)) && within(QPointF(x + 1, y)) && within(QPointF(x, y + 1)) &&
                                within(QPointF(x + 1, y + 1));
            EXPECT_EQ(first <= x && x <= last, inside) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace mirovan
