#include "app/InstalledMaskAnalysis.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace mirovan {
namespace {

// A 200 x 400 picture with a white square from (50, 100) to (150, 200) and the cells of
// a pick of it (a little larger, as the networks give them).
PickedMask pickedSquare() {
    PickedMask picked;
    picked.image = QImage(200, 400, QImage::Format_ARGB32_Premultiplied);
    picked.image.fill(Qt::black);
    QPainter(&picked.image).fillRect(QRect(50, 100, 100, 100), Qt::white);
    picked.pixels.assign(256 * 256, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double cx = (x + 0.5) / 256, cy = (y + 0.5) / 256;
            if (cx > 0.24 && cx < 0.76 && cy > 0.245 && cy < 0.505)
                picked.pixels[size_t(y) * 256 + x] = 255;
        }
    return picked;
}

TEST(InstalledMaskAnalysis, ARefinedPickIsHighlightedAndOutlinedOnItsPicture) {
    PickedMask picked = pickedSquare();
    SelectionDrawing drawing = InstalledMaskAnalysis::drawingOf(picked, true);
    ASSERT_TRUE(drawing.highlight);
    EXPECT_EQ(drawing.highlight->size(), picked.image.size());
    EXPECT_GT(qAlpha(drawing.highlight->pixel(100, 150)), 0);
    EXPECT_EQ(qAlpha(drawing.highlight->pixel(10, 10)), 0);
    ASSERT_GE(drawing.contour.size(), 4u);
    // Every point lies on the square's border (x 0.25…0.75, y 0.25…0.5), not the cells'.
    for (const Point& p : drawing.contour) {
        bool onSide = std::min(std::abs(p.x - 0.25), std::abs(p.x - 0.75)) < 0.02 && p.y > 0.23 && p.y < 0.52;
        bool onEnd = std::min(std::abs(p.y - 0.25), std::abs(p.y - 0.5)) < 0.02 && p.x > 0.23 && p.x < 0.77;
        EXPECT_TRUE(onSide || onEnd) << p.x << ", " << p.y;
    }
    EXPECT_TRUE(InstalledMaskAnalysis::drawingOf(picked, false).contour.empty()) << "unrefined: the cells as they are";
}

TEST(InstalledMaskAnalysis, AFollowedFramesOutlineIsTracedOnThePictureShownThen) {
    PickedMask picked = pickedSquare();
    SmartMaskFrames frames;
    frames.side = 256;
    frames.times = {0, 1};
    frames.pixels = picked.pixels;
    frames.pixels.resize(2 * 256 * 256, 0);
    std::vector<Point> outline = InstalledMaskAnalysis::outlineOn(frames, 0, picked.image);
    ASSERT_GE(outline.size(), 4u);
    EXPECT_TRUE(InstalledMaskAnalysis::outlineOn(frames, 1, picked.image).empty()) << "an empty frame";
    EXPECT_TRUE(InstalledMaskAnalysis::outlineOn(frames, 2, picked.image).empty());
}

}  // namespace
}  // namespace mirovan
