#include <gtest/gtest.h>

#include <QPainter>

#include "media/scene/LargeImage.h"

namespace mirovan {
namespace {

// Rows as QImage lays them out, in every format the pictures use (code that walks rows
// by bytesPerLine, or hands whole images on, must not see a difference), small and
// large enough for huge pages; painted pixels read back exactly.
TEST(LargeImageTest, LaysOutRowsAsQImageDoesAndHoldsWhatIsPainted) {
    const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                      QImage::Format_Alpha8, QImage::Format_RGBA64_Premultiplied};
    for (const QSize size : {QSize(3, 5), QSize(1081, 1927)}) {
        for (const QImage::Format format : formats) {
            QImage large = makeLargeImage(size, format);
            const QImage own(size, format);
            ASSERT_FALSE(large.isNull());
            EXPECT_EQ(large.format(), format);
            EXPECT_EQ(large.size(), size);
            EXPECT_EQ(large.bytesPerLine(), own.bytesPerLine()) << format;
            EXPECT_EQ(reinterpret_cast<quintptr>(large.constBits()) % 64, 0u);
            large.fill(Qt::transparent);
            QPainter(&large).fillRect(QRect(1, 2, 1, 1), QColor(10, 20, 30));
            EXPECT_EQ(large.pixelColor(1, 2), format == QImage::Format_Alpha8 ? QColor(0, 0, 0) : QColor(10, 20, 30));
            EXPECT_EQ(large.pixelColor(0, 0).alpha(), format == QImage::Format_RGB32 ? 255 : 0);
        }
    }
}

// A copy shares the pixels until one side writes; the memory outlives the image it was
// made for as long as a copy holds it.
TEST(LargeImageTest, CopiesShareUntilWrittenAndKeepTheMemoryAlive) {
    QImage copy;
    {
        QImage large = makeLargeImage(QSize(600, 600), QImage::Format_ARGB32_Premultiplied);
        large.fill(QColor(1, 2, 3));
        copy = large;
        EXPECT_EQ(copy.constBits(), large.constBits());
        large.fill(QColor(200, 100, 50));
        EXPECT_NE(copy.constBits(), large.constBits());
    }
    EXPECT_EQ(copy.pixelColor(599, 599), QColor(1, 2, 3));
}

TEST(LargeImageTest, NoPictureForAnEmptySizeOrAnInvalidFormat) {
    EXPECT_TRUE(makeLargeImage(QSize(0, 10), QImage::Format_ARGB32_Premultiplied).isNull());
    EXPECT_TRUE(makeLargeImage(QSize(-1, -1), QImage::Format_ARGB32_Premultiplied).isNull());
    EXPECT_TRUE(makeLargeImage(QSize(10, 10), QImage::Format_Invalid).isNull());
}

}  // namespace
}  // namespace mirovan
