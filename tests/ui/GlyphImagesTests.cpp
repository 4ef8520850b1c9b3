/*
 * Checks the glyphs drawn in code by sampling single pixels where the shape must be filled or
 * clear, and checks that colour dots are reused per size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "fakes/TestApplication.h"
#include "ui/GlyphImages.h"

namespace mirovan {
namespace {

TEST(GlyphImages, TheStarAndTheColourDots) {
    apptest::ensureApplication();
    const QImage star = starGlyph(Qt::red, 2).toImage();
    ASSERT_EQ(star.size(), QSize(36, 36));
    EXPECT_EQ(star.pixelColor(18, 18), QColor(Qt::red));  // the centre
    EXPECT_GT(star.pixelColor(18, 3).alpha(), 240);  // near the top point
    EXPECT_EQ(star.pixelColor(5, 5).alpha(), 0);  // the sides bow inwards
    EXPECT_EQ(starGlyph(Qt::blue, 2).toImage().pixelColor(18, 18), QColor(Qt::blue));

    const QPixmap dot = colorDotImage(QColor(52, 199, 89), 12);
    // Copies of one QPixmap share a cache key and a newly drawn one gets its own, so equal keys
    // mean the dot was reused.
    EXPECT_EQ(dot.cacheKey(), colorDotImage(QColor(52, 199, 89), 12).cacheKey());
    EXPECT_NE(dot.cacheKey(), colorDotImage(QColor(52, 199, 89), 14).cacheKey());
    const QImage image = dot.toImage();
    EXPECT_EQ(image.pixelColor(6, 6), QColor(52, 199, 89));
    // The faint outline shows on a white menu.
    QImage onWhite(12, 12, QImage::Format_ARGB32_Premultiplied);
    onWhite.fill(Qt::white);
    // The temporary painter ends with this statement, before the pixels are read.
    QPainter(&onWhite).drawImage(0, 0, image);
    EXPECT_LT(onWhite.pixelColor(1, 6).lightness(), 250);
}

}  // namespace
}  // namespace mirovan
