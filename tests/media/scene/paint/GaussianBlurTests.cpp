#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <array>
#include <cmath>

#include "media/scene/paint/BilinearScale.h"
#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {
namespace {

// Black left of x = 200, white from there on.
QImage step() {
    QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 200; x < image.width(); ++x)
            image.setPixel(x, y, 0xffffffff);
    return image;
}

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// A blurred step follows the normal distribution's curve, whether the blur runs on the
// picture itself or on a smaller copy; rows stay equal since the edges repeat.
TEST(GaussianBlurTest, AStepBecomesTheGaussianCurve) {
    for (const double sigma : {1.5, 10.0, 30.0}) {
        SCOPED_TRACE(sigma);
        QImage blurred = step();
        gaussianBlur(blurred, sigma);
        for (const double at : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
            // Pixel x covers x … x + 1 with its centre at x + 0.5.
            const int x = int(std::lround(199.5 + at * sigma));
            const double expected = 255 * normalCdf((x + 0.5 - 200) / sigma);
            EXPECT_NEAR(qGreen(blurred.pixel(x, 20)), expected, 4) << "at " << at << " sigma";
            EXPECT_EQ(blurred.pixel(x, 0), blurred.pixel(x, 39));
        }
        EXPECT_EQ(qAlpha(blurred.pixel(0, 0)), 255);
    }
}

// An even picture stays exactly as it is for every level and every box width: the boxes'
// rounded averages never drift by a step.
TEST(GaussianBlurTest, AnEvenPictureKeepsEveryLevelExactly) {
    for (const double sigma : {0.8, 1.5, 2.2, 3.0}) {
        for (int level = 0; level < 256; ++level) {
            QImage image(9, 7, QImage::Format_ARGB32_Premultiplied);
            image.fill(qRgba(level, 255 - level, level / 2, 255));
            const QImage even = image.copy();
            gaussianBlur(image, sigma);
            ASSERT_EQ(image, even) << "level " << level << ", sigma " << sigma;
        }
    }
}

// A coverage blurs along the same curve, at one byte a pixel.
TEST(GaussianBlurTest, ACoverageStepBecomesTheSameCurve) {
    for (const double sigma : {1.5, 10.0, 30.0}) {
        SCOPED_TRACE(sigma);
        QImage coverage(400, 40, QImage::Format_Alpha8);
        for (int y = 0; y < coverage.height(); ++y)
            for (int x = 0; x < coverage.width(); ++x)
                coverage.scanLine(y)[x] = x < 200 ? 0 : 255;
        gaussianBlurCoverage(coverage, sigma);
        ASSERT_EQ(coverage.size(), QSize(400, 40));
        for (const double at : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
            const int x = int(std::lround(199.5 + at * sigma));
            EXPECT_NEAR(coverage.constScanLine(20)[x], 255 * normalCdf((x + 0.5 - 200) / sigma), 4) << at;
            EXPECT_EQ(coverage.constScanLine(0)[x], coverage.constScanLine(39)[x]);
        }
    }
}

// The coverage form is the 32-bit form's alpha exactly, edges included: rows shorter
// than the boxes and random levels, and a coverage large enough to be blurred in spans of
// rows and of columns at once.
TEST(GaussianBlurTest, ACoverageBlursAsThePicturesAlpha) {
    std::mt19937 random(11);
    for (const QSize size : {QSize(3, 5), QSize(37, 29), QSize(1100, 900)}) {
        for (const double sigma : {0.8, 2.9, 12.0}) {
            SCOPED_TRACE(testing::Message() << size.width() << " " << sigma);
            QImage coverage(size, QImage::Format_Alpha8);
            QImage picture(size, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const auto level = uint8_t(random() % 256);
                    coverage.scanLine(y)[x] = level;
                    reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = qRgba(0, 0, 0, level);
                }
            gaussianBlurCoverage(coverage, sigma);
            gaussianBlur(picture, sigma);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(coverage.constScanLine(y)[x], qAlpha(picture.pixel(x, y))) << x << "," << y;
        }
    }
}

TEST(GaussianBlurTest, APartIsTheSameAsThatPartOfTheWhole) {
    QImage whole = step();
    gaussianBlur(whole, 12);
    const QRect area(150, 5, 100, 20);
    EXPECT_EQ(gaussianBlurred(step(), 12, area), whole.copy(area));
}

TEST(BilinearScaleTest, EnlargingInterpolatesBetweenPixelCentres) {
    QImage pair(2, 1, QImage::Format_ARGB32_Premultiplied);
    pair.setPixel(0, 0, 0xff000000);
    pair.setPixel(1, 0, 0xffc8c8c8);
    const QImage wide = bilinearScaled(pair, {8, 2}, QRect(0, 0, 8, 2));
    // Output centres 0.5 … 7.5 fall at source 0.25·i − 0.375 of the pair, edges repeated.
    const int expected[] = {0, 0, 25, 75, 125, 175, 200, 200};
    for (int x = 0; x < 8; ++x) {
        EXPECT_NEAR(qRed(wide.pixel(x, 0)), expected[x], 1) << x;
        EXPECT_EQ(wide.pixel(x, 0), wide.pixel(x, 1));
    }
    EXPECT_EQ(bilinearScaled(pair, {8, 2}, QRect(3, 1, 4, 1)), wide.copy(3, 1, 4, 1));
}

// Shrinking and enlarging, whole and in parts of odd widths, against bilinear
// interpolation in doubles of a picture whose channels all differ (weights are whole
// 256ths and each pass rounds down, so a level or two off is expected).
TEST(BilinearScaleTest, EveryChannelFollowsTheInterpolationInEachDirection) {
    QImage source(37, 23, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgba((x * 37 + y * 11) % 256, (x * x + 3 * y) % 256, (x * y * 7) % 256, 255));
    const auto channel = [&](int x, int y, int shift) { return double((source.pixel(x, y) >> shift) & 0xff); };
    const auto expected = [&](QSize size, int x, int y, int shift) {
        const auto tap = [](int at, int count, int sourceCount) {
            return std::clamp((at + 0.5) * sourceCount / count - 0.5, 0.0, double(sourceCount - 1));
        };
        const double sx = tap(x, size.width(), source.width()), sy = tap(y, size.height(), source.height());
        const int x0 = int(sx), y0 = int(sy), x1 = std::min(x0 + 1, source.width() - 1),
                  y1 = std::min(y0 + 1, source.height() - 1);
        const double fx = sx - x0, fy = sy - y0;
        const double top = channel(x0, y0, shift) * (1 - fx) + channel(x1, y0, shift) * fx;
        const double bottom = channel(x0, y1, shift) * (1 - fx) + channel(x1, y1, shift) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    struct Case {
        QSize size;
        QRect part;
    };
    for (const Case& c : {Case{{25, 14}, {0, 0, 25, 14}}, Case{{25, 14}, {3, 2, 7, 9}}, Case{{91, 50}, {0, 0, 91, 50}},
                          Case{{91, 50}, {40, 11, 51, 3}}, Case{{36, 23}, {1, 0, 35, 23}}}) {
        const QImage scaled = bilinearScaled(source, c.size, c.part);
        ASSERT_EQ(scaled.size(), c.part.size());
        for (int y = 0; y < c.part.height(); ++y)
            for (int x = 0; x < c.part.width(); ++x)
                for (int shift : {0, 8, 16, 24})
                    ASSERT_NEAR((scaled.pixel(x, y) >> shift) & 0xff,
                                expected(c.size, c.part.left() + x, c.part.top() + y, shift), 3)
                        << c.size.width() << "x" << c.size.height() << " at " << x << "," << y << " shift " << shift;
    }
}

// A shrink mixes each output row from its two source rows, then each column from its two
// neighbours, every channel rounding down after each pass: exactly, for widths that end
// on each step of the vector loops, a part starting mid-row and translucent pixels.
TEST(BilinearScaleTest, ShrinkingRoundsEveryPixelAsTheTwoPassesDo) {
    QImage source(541, 37, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = (x + y) % 3 == 0 ? 128 : 255;
            source.setPixel(x, y, qRgba((x * 37 + y * 11) % alpha, (x * x + 3 * y) % alpha, (x * y * 7) % alpha, alpha));
        }
    const auto tap = [](int at, int count, int sourceCount) {
        const double position = std::clamp((at + 0.5) * sourceCount / count - 0.5, 0.0, double(sourceCount - 1));
        const int lower = int(position);
        return std::array<int, 3>{lower, std::min(lower + 1, sourceCount - 1), int(std::lround((position - lower) * 256))};
    };
    const auto mix = [](QRgb a, QRgb b, int weight) {
        QRgb mixed = 0;
        for (int shift = 0; shift < 32; shift += 8)
            mixed |= ((((a >> shift) & 0xff) * (256 - weight) + ((b >> shift) & 0xff) * weight) >> 8) << shift;
        return mixed;
    };
    struct Case {
        QSize size;
        QRect part;
    };
    for (const Case& c : {Case{{284, 20}, {0, 0, 284, 20}}, Case{{285, 19}, {0, 0, 285, 19}},
                          Case{{286, 20}, {0, 0, 286, 20}}, Case{{287, 20}, {0, 0, 287, 20}},
                          Case{{400, 30}, {13, 4, 301, 9}}}) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        const QImage scaled = bilinearScaled(source, c.size, c.part);
        ASSERT_EQ(scaled.size(), c.part.size());
        for (int y = 0; y < c.part.height(); ++y) {
            const auto down = tap(c.part.top() + y, c.size.height(), source.height());
            for (int x = 0; x < c.part.width(); ++x) {
                const auto across = tap(c.part.left() + x, c.size.width(), source.width());
                const auto column = [&](int at) { return mix(source.pixel(at, down[0]), source.pixel(at, down[1]), down[2]); };
                ASSERT_EQ(scaled.pixel(x, y), mix(column(across[0]), column(across[1]), across[2])) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace mirovan
