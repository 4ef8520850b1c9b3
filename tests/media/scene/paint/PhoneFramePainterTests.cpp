#include <gtest/gtest.h>

#include <QPainter>

#include "media/scene/paint/PhoneFramePainter.h"

namespace mirovan {
namespace {

TEST(PhoneFramePainterTest, BezelMeasuresFollowTheScreen) {
    const GenericFrameStyle style{10, 0.1, FrameFinish::graphite};
    const BezelGeometry g = BezelGeometry::of(style, std::nullopt, 360, 800);
    // u = 360 / 400 since 800 / 1.78 exceeds the short side.
    EXPECT_NEAR(g.bezel, 9, 1e-9);
    EXPECT_NEAR(g.rim, 1.35, 1e-9);
    EXPECT_NEAR(g.screenRadius, 36, 1e-9);
    EXPECT_NEAR(g.innerRadius, 45, 1e-9);
    EXPECT_NEAR(g.outerRadius, 46.35, 1e-9);
    // Turned sideways the bezel is as thick.
    EXPECT_NEAR(BezelGeometry::of(style, std::nullopt, 800, 360).bezel, 9, 1e-9);
    EXPECT_EQ(BezelGeometry::of({0, 0.1, FrameFinish::graphite}, std::nullopt, 360, 800).rim, 0);
}

TEST(PhoneFramePainterTest, DrawsMetalAroundTheScreenAndThePunchHole) {
    QImage image(500, 900, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF screen(50, 50, 360, 800);
    paintPhoneFrame(painter, {ResolvedFrame::Generic{{10, 0.1, FrameFinish::silver}, std::nullopt}}, screen, true,
                    Qt::white);
    painter.end();
    // Inside 9 points of near-black glass, outside 1.35 points of light metal.
    const QColor glass = image.pixelColor(45, 450);
    EXPECT_LE(glass.red(), 6);
    EXPECT_EQ(glass.alpha(), 255);
    const QColor metal = image.pixelColor(40, 450);
    EXPECT_EQ(metal.alpha(), 255);
    EXPECT_GT(metal.red(), 100);
    EXPECT_EQ(qAlpha(image.pixel(38, 450)), 0);
    // The screen is the screen colour; the punch hole sits centred 0.081 × 360 from its top.
    EXPECT_EQ(image.pixel(230, 450), QColor(Qt::white).rgb());
    EXPECT_LT(QColor(image.pixel(230, 50 + 29)).lightness(), 60);
    // No camera shown: no hole.
    image.fill(Qt::transparent);
    QPainter plain(&image);
    paintPhoneFrame(plain, {ResolvedFrame::Generic{{10, 0.1, FrameFinish::silver}, std::nullopt}}, screen, false,
                    Qt::white);
    plain.end();
    EXPECT_EQ(image.pixel(230, 50 + 29), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace mirovan
