#include <gtest/gtest.h>

#include "media/scene/paint/BilinearScale.h"
#include "media/scene/paint/ShrinkPicture.h"

namespace mirovan {
namespace {

// A picture whose neighbouring pixels and channels all differ, translucent in places.
QImage noise(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = (x * 13 + y * 7) % 3 == 0 ? 128 : 255;
            image.setPixel(x, y, qRgba((x * 37 + y * 11) % alpha, (x * x + 3 * y) % alpha, (x * y * 7) % alpha, alpha));
        }
    return image;
}

// A shrink makes its halved rows on the way, yet gives exactly the picture halved whole
// as often as it stays at least the size, then scaled bilinearly: with odd sides, several
// halvings, a halving that lands on the size, one side stopping the halving early and no
// halving at all. Drawn into a kept buffer it writes every pixel.
TEST(ShrinkPictureTest, GivesThePictureHalvedWholeThenScaled) {
    struct Case {
        QSize source;
        QSize size;
    };
    for (const Case& c : {Case{{1080, 2400}, {310, 689}}, Case{{1081, 2401}, {120, 260}}, Case{{64, 48}, {16, 12}},
                          Case{{203, 97}, {101, 30}}, Case{{203, 97}, {40, 47}}, Case{{50, 50}, {49, 20}},
                          Case{{203, 97}, {150, 90}}}) {
        SCOPED_TRACE(testing::Message() << c.source.width() << "x" << c.source.height() << " to " << c.size.width()
                                        << "x" << c.size.height());
        const QImage source = noise(c.source);
        QImage staged = source;
        while (staged.width() / 2 >= c.size.width() && staged.height() / 2 >= c.size.height())
            staged = halvedPicture(staged);
        const QImage expected =
            staged.size() == c.size ? staged : bilinearScaled(staged, c.size, QRect(QPoint(), c.size));
        EXPECT_EQ(shrunkPicture(source, c.size), expected);
        QImage kept(c.size, QImage::Format_ARGB32_Premultiplied);
        kept.fill(Qt::red);
        shrinkPicture(source, kept);
        EXPECT_EQ(kept, expected);
    }
}

// Each output pixel is the 2 × 2 block's rows averaged, then the two columns, every byte
// rounding up: for widths that take the widest vector steps, the narrower ones and the
// plain loop, and an odd last column and row left out.
TEST(ShrinkPictureTest, HalvingAveragesEveryBlockWhateverStepTakesIt) {
    const auto average = [](QRgb a, QRgb b) {
        QRgb mean = 0;
        for (int shift = 0; shift < 32; shift += 8)
            mean |= ((((a >> shift) & 0xff) + ((b >> shift) & 0xff) + 1) / 2) << shift;
        return mean;
    };
    for (const QSize size : {QSize(2, 2), QSize(9, 3), QSize(31, 5), QSize(32, 4), QSize(1081, 7)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage source = noise(size);
        const QImage halved = halvedPicture(source);
        ASSERT_EQ(halved.size(), QSize(size.width() / 2, size.height() / 2));
        for (int y = 0; y < halved.height(); ++y)
            for (int x = 0; x < halved.width(); ++x) {
                const auto at = [&](int dx, int dy) { return source.pixel(2 * x + dx, 2 * y + dy); };
                const QRgb expected = average(average(at(0, 0), at(0, 1)), average(at(1, 0), at(1, 1)));
                ASSERT_EQ(halved.pixel(x, y), expected) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace mirovan
