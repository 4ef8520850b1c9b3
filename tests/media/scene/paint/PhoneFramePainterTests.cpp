#include <gtest/gtest.h>

#include <QPainter>

#include "media/MediaTestSupport.h"
#include "media/scene/GeneratedSkin.h"
#include "media/scene/SkinMaskStore.h"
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

// The generated skin with its body's top-left corner marked in pure red, turned to
// `rotation`, with the masks made from its pictures.
struct TurnedSkin {
    static constexpr double kScale = 4;  // pixels per skin pixel
    explicit TurnedSkin(ScreenRotation rotation) {
        test::GeneratedSkin::write(folder.path() / "pixel_test");
        QImage back = test::GeneratedSkin::background();
        for (int y = 4; y < 10; ++y)
            for (int x = 4; x < 10; ++x)
                back.setPixel(x, y, qRgba(255, 0, 0, 255));
        back.save(QString::fromStdString((folder.path() / "pixel_test" / "back.png").string()), "PNG");
        const DeviceSkin upright = *DeviceSkin::load("pixel_test", folder.path() / "pixel_test");
        skin = upright.rotated(rotation);
        masks = SkinMaskStore(folder.path() / "cache").generateMasks(upright);
        image = back;
    }
    // The skin drawn with its box's top-left at the origin, the screen white.
    QImage paint(bool withMasks, bool showsCamera = true) const {
        const Size canvas = skin.canvasSize;
        QImage picture(int(canvas.width * kScale), int(canvas.height * kScale), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(kScale, kScale);
        const Rect& screen = skin.screenRect;
        paintPhoneFrame(painter, {ResolvedFrame::Skin{skin, {image, withMasks ? masks : nullptr}}},
                        QRectF(screen.minX(), screen.minY(), screen.width(), screen.height()), showsCamera, Qt::white);
        painter.end();
        return picture;
    }
    // Where an upright skin point lands once turned, in picture pixels.
    QPoint turned(double x, double y) const {
        const double w = test::GeneratedSkin::kWidth, h = test::GeneratedSkin::kHeight;
        QPointF p(x, y);
        switch (skin.rotation) {
        case ScreenRotation::natural: break;
        case ScreenRotation::quarter: p = {y, w - x}; break;
        case ScreenRotation::half: p = {w - x, h - y}; break;
        case ScreenRotation::threeQuarters: p = {h - y, x}; break;
        }
        return (p * kScale).toPoint();
    }

    test::TemporaryFolder folder;
    DeviceSkin skin;
    std::shared_ptr<const SkinMasks> masks;
    QImage image;
};

TEST(PhoneFramePainterTest, ATurnedSkinTurnsItsPictureRatherThanStretchingIt) {
    for (const ScreenRotation rotation :
         {ScreenRotation::natural, ScreenRotation::quarter, ScreenRotation::half, ScreenRotation::threeQuarters}) {
        const TurnedSkin turned(rotation);
        ASSERT_TRUE(turned.masks);
        for (const bool withMasks : {false, true}) {
            const QImage picture = turned.paint(withMasks);
            const auto at = [&](double x, double y) { return picture.pixelColor(turned.turned(x, y)); };
            const auto why = [&] { return "rotation " + std::to_string(int(rotation)) + (withMasks ? " masked" : ""); };
            // The marked corner of the body lands where the turn carries it, and the
            // unmarked corners stay the body's colour.
            EXPECT_EQ(at(7, 7), QColor(255, 0, 0)) << why();
            EXPECT_EQ(at(33, 72), QColor(30, 60, 90)) << why();
            EXPECT_EQ(at(33, 7), QColor(30, 60, 90)) << why();
            // Outside the body nothing is drawn; the screen's middle is the screen.
            EXPECT_EQ(at(1, 70).alpha(), 0) << why();
            EXPECT_EQ(at(20, 40), QColor(Qt::white)) << why();
        }
    }
}

TEST(PhoneFramePainterTest, ASkinsMasksShapeItsScreenTurnedWithIt) {
    const TurnedSkin turned(ScreenRotation::quarter);
    const auto at = [&](const QImage& picture, double x, double y) { return picture.pixelColor(turned.turned(x, y)); };
    // The screen's corner at (8, 12) is cut by the screen mask's opaque corner: black
    // behind the see-through body instead of the screen; without masks the rounded
    // corner of radius 3 leaves it clear.
    const QImage masked = turned.paint(true);
    EXPECT_LT(at(masked, 8.6, 12.6).lightness(), 30);
    EXPECT_EQ(at(masked, 14, 20), QColor(Qt::white));
    EXPECT_LT(at(turned.paint(false), 8.4, 12.4).alpha(), 128);
    // The camera's hole in the mask shows only with the camera.
    EXPECT_LT(at(masked, 20, 16).lightness(), 128);
    EXPECT_EQ(at(turned.paint(true, false), 20, 16), QColor(Qt::white));
}

}  // namespace
}  // namespace mirovan
