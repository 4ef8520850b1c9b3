/*
 * Checks how skin pictures are loaded at a reduced size and turned into plain byte grids and alpha
 * masks. Pictures are made in memory or in a temporary folder, and input that can't be used must
 * give an empty result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "media/MediaTestSupport.h"
#include "media/scene/SkinImageLoader.h"

namespace mirovan {
namespace {

TEST(SkinImageLoader, LargePictureDecodesSmallButKeepsItsFullSize) {
    test::TemporaryFolder temp;
    QImage big(1440, 3040, QImage::Format_RGB32);
    big.fill(qRgb(20, 40, 60));
    ASSERT_TRUE(big.save(QString::fromStdString((temp / "big.png").string())));

    // The limit applies to the longer side, so the height of 3040 shrinks to about 256. Either 255
    // or 256 passes, which leaves room for rounding.
    const auto picture = SkinImageLoader::downsampledImage(temp / "big.png", 256);
    ASSERT_TRUE(picture);
    EXPECT_LE(picture->image.height(), 256);
    EXPECT_GE(picture->image.height(), 255);
    EXPECT_EQ(picture->pointSize, QSize(1440, 3040));

    const auto small = SkinImageLoader::downsampledImage(temp / "big.png", 5000);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->image.size(), QSize(1440, 3040)) << "never enlarged";

    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and
    // closed before the loader opens the file.
    std::ofstream(temp / "text.png") << "not a picture";
    EXPECT_FALSE(SkinImageLoader::downsampledImage(temp / "text.png", 256));
    EXPECT_FALSE(SkinImageLoader::downsampledImage(temp / "missing.png", 256));
}

TEST(SkinPixels, GrayAndPremultipliedColourGrids) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 255));
    image.setPixel(2, 0, qRgba(255, 0, 0, 128));

    const auto gray = grayPixels(image);
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->width, 3);
    EXPECT_EQ(gray->bytes[0], 255);
    EXPECT_EQ(gray->bytes[1], 0);

    const auto rgba = rgbaPixels(image);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->bytes.size(), 12u);
    // Each pixel takes four bytes, so the third starts at byte 8. Its red is premultiplied: 255 ×
    // 128 / 255 = 128, give or take rounding.
    EXPECT_NEAR(rgba->bytes[8], 128, 1);
    EXPECT_EQ(rgba->bytes[9], 0);
    EXPECT_EQ(rgba->bytes[10], 0);
    EXPECT_EQ(rgba->bytes[11], 128);

    EXPECT_FALSE(grayPixels(QImage()));
    EXPECT_FALSE(rgbaPixels(QImage()));
}

TEST(SkinPixels, RowsArePackedForOddWidths) {
    QImage image(3, 2, QImage::Format_Grayscale8);  // rows padded to 4 bytes in memory
    const uint8_t values[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int y = 0; y < 2; ++y)
        std::copy(values[y], values[y] + 3, image.scanLine(y));
    const auto gray = grayPixels(image);
    ASSERT_TRUE(gray);
    // The padding byte after each row must not reach the grid, or the second row would start one
    // byte late.
    EXPECT_EQ(gray->bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    const auto mask = alphaMaskImage(3, 2, gray->bytes);
    ASSERT_TRUE(mask);
    // Pixel (2, 1) is byte 1 × 3 + 2 = 5 of the packed grid, which holds 6.
    EXPECT_EQ(qAlpha(mask->pixel(2, 1)), 6);
}

TEST(SkinPixels, AlphaMaskFromBytes) {
    const auto mask = alphaMaskImage(2, 1, {0, 255});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->format(), QImage::Format_Alpha8);
    EXPECT_EQ(mask->size(), QSize(2, 1));
    EXPECT_EQ(qAlpha(mask->pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(mask->pixel(1, 0)), 255);
    EXPECT_FALSE(alphaMaskImage(2, 2, {0, 255})) << "too few bytes";
    EXPECT_FALSE(alphaMaskImage(0, 0, {}));
}

}  // namespace
}  // namespace mirovan
