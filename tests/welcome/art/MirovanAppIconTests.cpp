/*
 * Paints the app icon at its full grid size and at half of it, then reads the same design points
 * from both pictures to show that shape and colours scale together.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "welcome/art/ArtPictures.h"
#include "welcome/art/MirovanAppIcon.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

using namespace arttest;

TEST(MirovanAppIconTest, DrawsTheDesignGridAtAnySize) {
    const QColor background(20, 21, 25);
    const QColor bars(244, 242, 236);
    // Both sizes fit in the 245-pixel image, and what the icon leaves unpainted stays transparent,
    // which is how the rounded corners are recognised.
    for (const double side : {kAppIconGrid, kAppIconGrid / 2}) {
        const double s = side / kAppIconGrid;
        const QImage image =
            render(QSize(245, 245), [&](QPainter& painter) { paintMirovanAppIcon(painter, QRectF(0, 0, side, side)); });
        const auto at = [&](double x, double y) { return pixelAt(image, QPointF(x * s, y * s)); };
        EXPECT_EQ(at(3, 3).alpha(), 0) << "the corner outside the rounded square, at " << side;
        EXPECT_EQ(at(238, 238).alpha(), 0);
        expectNear(at(10, 120), background, 1, "background");
        expectNear(at(62, 76), bars, 1, "left bar");
        expectNear(at(120.7, 160), bars, 1, "stem");
        expectNear(at(kAppIconDotX, kAppIconDotY), WelcomeTheme::accent(), 1, "dot");
        // The ring straddles 30.18 units: at 30.18 it lies over the right bar at 45 %.
        expectNear(at(kAppIconDotX + 30.18, kAppIconDotY), blend(WelcomeTheme::accent(), 0.45, bars), 4, "ring");
        // At 22 units the probe is past the dot and short of the ring at 30.18.
        expectNear(at(kAppIconDotX + 22, kAppIconDotY), background, 2, "between the dot and the ring");
    }
}

}  // namespace
}  // namespace mirovan
