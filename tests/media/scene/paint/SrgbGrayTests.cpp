#include <cstdint>

#include <gtest/gtest.h>

#include <QColorSpace>

#include "media/scene/paint/SrgbGray.h"

namespace mirovan {
namespace {

// Every 24-bit colour once, opaque: 4096 × 4096 pixels.
QImage everyColour() {
    QImage picture(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = 0xff000000u | QRgb(y * 4096 + x);
    }
    return picture;
}

// The count of pixels whose gray differs from Qt's own conversion, and the first of them.
::testing::AssertionResult graysLikeQt(const QImage& picture) {
    const QImage mine = grayscalePicture(picture);
    const QImage qt = picture.convertToFormat(QImage::Format_Grayscale8);
    if (mine.format() != QImage::Format_Grayscale8 || mine.size() != qt.size())
        return ::testing::AssertionFailure() << "format " << mine.format() << ", size " << mine.width() << "x"
                                             << mine.height();
    long differing = 0;
    QString first;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x)
            if (mine.constScanLine(y)[x] != qt.constScanLine(y)[x] && differing++ == 0)
                first = QString("#%1 gives %2, Qt %3")
                            .arg(picture.pixel(x, y), 8, 16, QChar('0'))
                            .arg(mine.constScanLine(y)[x])
                            .arg(qt.constScanLine(y)[x]);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first " << first.toStdString();
}

// All 2^24 colours give Qt's gray to the last level, whether the opaque picture carries an
// alpha channel, premultiplied or not, or none; so do the last pixels of rows that do not
// fill the eight-pixel steps.
TEST(SrgbGrayTest, EveryOpaqueColourGivesQtsGray) {
    const QImage colours = everyColour();
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        const QImage picture(colours.constBits(), colours.width(), colours.height(), colours.bytesPerLine(), format);
        EXPECT_TRUE(graysLikeQt(picture));
    }
    const QImage shorterRows(colours.constBits(), colours.width() - 1, colours.height(), colours.bytesPerLine(),
                             QImage::Format_RGB32);
    EXPECT_TRUE(graysLikeQt(shorterRows));
}

// Flat stretches take the gray of the colour before them: runs of every length up to 20,
// starting anywhere within the eight-pixel steps, still give Qt's gray.
TEST(SrgbGrayTest, RunsOfOneColourGiveQtsGray) {
    QImage picture(203, 64, QImage::Format_RGB32);
    std::uint32_t seed = 11;
    QRgb colour = 0;
    int left = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (left-- == 0) {
                seed = seed * 1664525u + 1013904223u;
                colour = 0xff000000u | (seed >> 8);
                left = int(seed % 20);
            }
            picture.setPixel(x, y, colour);
        }
    EXPECT_TRUE(graysLikeQt(picture));
    QImage flat(64, 8, QImage::Format_RGB32);
    flat.fill(qRgb(30, 200, 90));
    EXPECT_TRUE(graysLikeQt(flat));
}

// A translucent pixel, a colour space other than sRGB, another pixel layout and an empty
// picture give what Qt gives too.
TEST(SrgbGrayTest, OtherPicturesGiveQtsGray) {
    QImage translucent(64, 32, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(qRgba(120, 60, 30, 255));
    translucent.setPixel(63, 31, qRgba(40, 20, 10, 128));
    // Past the last eight-pixel step of its row.
    QImage translucentAtRowEnd(67, 8, QImage::Format_ARGB32_Premultiplied);
    translucentAtRowEnd.fill(qRgba(120, 60, 30, 255));
    translucentAtRowEnd.setPixel(66, 3, qRgba(40, 20, 10, 128));

    QImage wideGamut(64, 32, QImage::Format_RGB32);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 32; ++y)
            wideGamut.setPixel(x, y, qRgb(x * 4, y * 8, 255 - x * 4));
    wideGamut.setColorSpace(QColorSpace(QColorSpace::DisplayP3));

    QImage bytes(64, 32, QImage::Format_RGB888);
    bytes.fill(QColor(200, 100, 50));

    for (const QImage& picture : {translucent, translucentAtRowEnd, wideGamut, bytes}) {
        SCOPED_TRACE(testing::Message() << "format " << picture.format());
        EXPECT_TRUE(graysLikeQt(picture));
    }
    EXPECT_TRUE(grayscalePicture(QImage()).isNull());
}

}  // namespace
}  // namespace mirovan
