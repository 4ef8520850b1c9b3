#include <gtest/gtest.h>

#include <random>

#include <QPainter>

#include "media/scene/paint/CoverageBlend.h"

namespace mirovan {
namespace {

QImage noise(QSize size, QImage::Format format, unsigned seed) {
    std::mt19937 random(seed);
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const auto value = random();
            if (format == QImage::Format_Alpha8)
                // Mostly full or empty, as a screen's rounded corners are, with soft edges.
                image.scanLine(y)[x] = uchar(value % 3 == 0 ? 255 : value % 3 == 1 ? 0 : (value >> 8) & 0xff);
            else
                image.setPixel(x, y, 0xff000000u | (value & 0xffffffu));
        }
    return image;
}

// A target of `format`: 8-bit noise, or 16-bit noise with every bit of its channels used.
QImage targetNoise(QSize size, QImage::Format format, unsigned seed) {
    if (format != QImage::Format_RGBA64_Premultiplied)
        return noise(size, format, seed);
    std::mt19937 random(seed);
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = QRgba64::fromRgba64(quint16(random()), quint16(random()), quint16(random()), 65535);
    }
    return image;
}

// The painter's way: the picture cut by the coverage, then drawn over the target.
QImage painted(QImage target, QPoint at, const QImage& picture, const QImage& coverage, QPoint coverageAt) {
    QImage cut = picture.copy();
    QPainter masked(&cut);
    masked.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    masked.drawImage(coverageAt - at, coverage);
    masked.end();
    QPainter(&target).drawImage(at, cut);
    return target;
}

// On the 8-bit pictures of most exports and the 16-bit ones of ten-bit exports.
class CoverageBlendTest : public testing::TestWithParam<QImage::Format> {};

TEST_P(CoverageBlendTest, GivesThePaintersPixelsWhereverTheCoverageReaches) {
    const QImage target = targetNoise({60, 40}, GetParam(), 1);
    const QImage picture = noise({37, 23}, QImage::Format_ARGB32_Premultiplied, 2);
    const QImage coverage = noise({30, 30}, QImage::Format_Alpha8, 3);
    struct Case {
        const char* name;
        QPoint at, coverageAt;
    };
    for (const Case& c : {Case{"coverage inside the picture", {10, 5}, {13, 2}},
                          Case{"picture past the target's corner", {40, 30}, {35, 25}},
                          Case{"coverage left of and above the picture", {20, 10}, {0, 0}},
                          Case{"coverage beyond the picture", {0, 0}, {45, 30}},
                          Case{"picture starting off the target", {-5, -3}, {-2, -1}}}) {
        SCOPED_TRACE(c.name);
        QImage ours = target;
        drawThroughCoverage(ours, c.at, picture, coverage, c.coverageAt);
        EXPECT_EQ(ours, painted(target, c.at, picture, coverage, c.coverageAt));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, CoverageBlendTest,
                         testing::Values(QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA64_Premultiplied));

}  // namespace
}  // namespace mirovan
