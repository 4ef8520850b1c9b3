/*
 * Checks the steps from a grid of mask cells to a highlight: tracing an outline, tinting a
 * finished mask, drawing a plain rectangle's shape, and the combined call over a frame. The
 * pictures are black with white shapes, and the cells are laid over those shapes in normalised
 * coordinates, so the expected positions follow from the drawn ones.
 */
#include "media/scene/SmartMaskHighlight.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace mirovan {
namespace {

QImage blackPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    return picture;
}

// Cells inside the given normalised rectangles.
std::vector<uint8_t> cellsOver(std::initializer_list<QRectF> rects) {
    // Row-major, one byte a cell, sampled at the cell's centre: a side from 0.25 to 0.75 sets
    // columns 64 (centre 0.252) to 191 (centre 0.748).
    std::vector<uint8_t> cells(256 * 256, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (const QRectF& r : rects)
                if (r.contains((x + 0.5) / 256, (y + 0.5) / 256))
                    cells[size_t(y) * 256 + x] = 255;
    return cells;
}

TEST(SmartMaskHighlight, ABoxLikeMaskIsOneRoundedRectangleAndTwoBlobsAreTwoPolygons) {
    QImage picture = blackPicture(400, 800);
    QPainter(&picture).fillRect(QRect(100, 200, 200, 200), Qt::white);
    // The cells match the square: x 100 to 300 of 400 is 0.25 to 0.75, y 200 to 400 of 800 is 0.25
    // to 0.5. The outline is in normalised units too, hence a width near 0.5.
    auto box = smartMaskOutline(cellsOver({{0.25, 0.25, 0.5, 0.25}}), 256, picture, Rect{{0, 0}, {1, 1}});
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->boundingRect().center().x(), 0.5, 0.01);
    EXPECT_NEAR(box->boundingRect().width(), 0.5, 0.02);

    QImage two = blackPicture(400, 800);
    QPainter painter(&two);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(100, 200), 50, 50);
    painter.drawPolygon(QPolygonF({QPointF(250, 500), QPointF(350, 700), QPointF(250, 700)}));
    painter.end();
    auto blobs = smartMaskOutline(cellsOver({{0.1, 0.18, 0.3, 0.15}, {0.6, 0.6, 0.3, 0.3}}), 256, two,
                                  Rect{{0, 0}, {1, 1}});
    ASSERT_TRUE(blobs);
    EXPECT_EQ(blobs->toSubpathPolygons().size(), 2u);
    // With no cell set there is no outline, even though the picture still holds a clear white
    // square.
    EXPECT_FALSE(smartMaskOutline(std::vector<uint8_t>(256 * 256, 0), 256, picture, Rect{{0, 0}, {1, 1}}));
}

TEST(SmartMaskHighlight, TheHighlightTintsInsideRingsTheEdgeAndLeavesTheRestClear) {
    QImage mask(100, 100, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter(&mask).fillRect(QRect(30, 30, 40, 40), Qt::white);
    QImage highlight = maskHighlightImage(mask, QRect(0, 0, 100, 100));
    EXPECT_NEAR(qAlpha(highlight.pixel(50, 50)), 82, 1);
    EXPECT_GT(qBlue(highlight.pixel(50, 50)), qRed(highlight.pixel(50, 50)));
    // The mask starts at column 30, so column 28 falls in the opaque ring and column 20 lies
    // beyond it.
    EXPECT_EQ(highlight.pixel(28, 50), qRgba(255, 255, 255, 255)) << "the ring outside the edge";
    EXPECT_EQ(qAlpha(highlight.pixel(20, 50)), 0);

    QImage empty(100, 100, QImage::Format_Grayscale8);
    empty.fill(0);
    QImage clear = maskHighlightImage(empty, QRect(0, 0, 100, 100));
    EXPECT_EQ(clear.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(clear.pixel(50, 50)), 0);
}

TEST(SmartMaskHighlight, ARectanglesHighlightIsDrawnOnACanvasOfTheFramesShape) {
    struct Case {
        double aspect;
        int height;
    } cases[] = {{0.5, 2000}, {0.4615, 2167}, {2.0, 500}};
    // The canvas is 1000 wide and its height is 1000 / aspect, rounded: 1000 / 0.4615 = 2166.8
    // gives 2167.
    for (const Case& c : cases) {
        QImage canvas = maskShapeBitmap(Rect{{0.25, 0.5}, {0.5, 0.25}}, c.aspect, 0.2);
        EXPECT_EQ(canvas.size(), QSize(1000, c.height)) << c.aspect;
        // The rectangle spans 0.5 to 0.75 down from the top, so 0.625 is its middle; measured from
        // the bottom it would miss this row.
        EXPECT_GT(qAlpha(canvas.pixel(500, int(0.625 * c.height))), 0) << "inside, top-left origin";
        EXPECT_EQ(qAlpha(canvas.pixel(500, int(0.2 * c.height))), 0);
    }
}

TEST(SmartMaskHighlight, AMaskOverAFrameIsHighlightedAtTheFramesSize) {
    QImage picture = blackPicture(200, 400);
    QPainter(&picture).fillRect(QRect(50, 100, 100, 100), Qt::white);
    QImage highlight = smartMaskHighlight(cellsOver({{0.25, 0.25, 0.5, 0.25}}), 256, picture, Rect{{0, 0}, {1, 1}});
    EXPECT_EQ(highlight.size(), picture.size());
    EXPECT_GT(qAlpha(highlight.pixel(100, 150)), 0);
    EXPECT_EQ(qAlpha(highlight.pixel(10, 10)), 0);
}

}  // namespace
}  // namespace mirovan
