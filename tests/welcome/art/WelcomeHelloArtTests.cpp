/*
 * Renders the welcome icon with Qt and reads single pixels back to pin down where it is drawn and
 * how opaque it is. The first test samples fixed points of the finished picture at two moments of
 * the bob. The second paints the icon over two opposite backgrounds and compares the results
 * inside the area that the icon claims to cover.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "welcome/art/ArtPictures.h"
#include "welcome/art/WelcomeHelloArt.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

using namespace arttest;

TEST(WelcomeHelloArtTest, TheIconBobsSixPointsAndTheDotSitsOnTheIconsDot) {
    const QPointF dot = WelcomeHelloArt::dotCentre();
    EXPECT_NEAR(dot.x(), 297 + 74.998136, 1e-5);
    EXPECT_NEAR(dot.y(), 72 + 47.328981, 1e-5);
    const auto at = [](double t) {
        return render(
            QSize(746, 310), [t](QPainter& painter) { WelcomeHelloArt::paint(painter, WelcomeTheme::light(), t); },
            Qt::white);
    };
    const QImage rest = at(0);
    expectNear(pixelAt(rest, dot), WelcomeTheme::accent(), 2, "the dot at rest");
    // The dot's radius is 11, so a point 9.5 below its centre is still inside it at rest. Once
    // risen by 6 the dot ends 5 below that centre, and the same point shows the icon's ground.
    expectNear(pixelAt(rest, dot + QPointF(0, 9.5)), WelcomeTheme::accent(), 2, "the 22-point dot's lower part");
    const QImage risen = at(3);  // bob = 1: 6 points up
    expectNear(pixelAt(risen, dot + QPointF(0, -6)), WelcomeTheme::accent(), 2, "the risen dot");
    expectNear(pixelAt(risen, dot + QPointF(0, 9.5)), QColor(20, 21, 25), 2, "the icon's ground below the risen dot");
}

// The pixels the icon's cover names are the icon's alone, whatever lies under them: at
// any ratio, in either theme, at rest and risen.
TEST(WelcomeHelloArtTest, TheIconHidesEveryPixelOfItsCover) {
    apptest::ensureApplication();
    for (const double ratio : {1.0, 1.25, 1.5, 2.0})
        for (const WelcomeTheme* theme : {&WelcomeTheme::light(), &WelcomeTheme::darkTheme()})
            for (const double t : {0.0, 1.7, 3.0}) {
                SCOPED_TRACE(::testing::Message() << "ratio " << ratio << ", dark " << theme->dark << ", at " << t);
                RoundedPixels cover;
                // Paints the icon on an opaque image filled with `under`. The pixel ratio is set
                // before the painter opens, so drawing stays in points while `cover` counts device
                // pixels.
                const auto over = [&](QColor under) {
                    QImage image((QSizeF(746, 310) * ratio).toSize(), QImage::Format_RGB32);
                    image.setDevicePixelRatio(ratio);
                    image.fill(under);
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    cover = WelcomeHelloArt::iconCover(painter, t);
                    WelcomeHelloArt::paintIconOverRings(painter, *theme, t);
                    return image;
                };
                const QImage onBlack = over(Qt::black);
                const QImage onWhite = over(Qt::white);
                int covered = 0;
                for (int y = 0; y < onBlack.height(); ++y) {
                    // The cover gives a first and last column for each row, both inclusive;
                    // clamping keeps the pixel reads inside the image.
                    const auto [first, last] = cover.columns(y);
                    for (int x = std::max(0, first); x <= std::min(last, onBlack.width() - 1); ++x) {
                        ++covered;
                        // A pixel that let even a little of the background through would differ
                        // between black and white.
                        ASSERT_EQ(onBlack.pixel(x, y), onWhite.pixel(x, y)) << "at " << x << "," << y;
                    }
                }
                // Most of the 150-point icon.
                EXPECT_GT(covered, 0.85 * 150 * 150 * ratio * ratio);
            }
}

}  // namespace
}  // namespace mirovan
