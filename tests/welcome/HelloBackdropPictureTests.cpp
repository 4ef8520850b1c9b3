#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "fakes/TestApplication.h"
#include "welcome/HelloBackdropPicture.h"
#include "welcome/WelcomeArtView.h"
#include "welcome/art/DevicePixels.h"

namespace mirovan {
namespace {

// The backdrop copied band by band onto a picture that takes pixels straight is the copy
// Qt makes of it, band for band, but for the pixels something laid over it will hide;
// at both pixel ratios, on an opaque picture and a premultiplied one.
TEST(HelloBackdropPictureTest, TheBackdropLaidBandByBandIsTheOneQtLaysButForWhatIsHidden) {
    apptest::ensureApplication();
    QWidget parent;
    parent.setFixedSize(WelcomeArtView::kSize + QSize(4, 4));
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(231, 227, 219));
    parent.setPalette(palette);
    QWidget art(&parent);
    art.setGeometry(QRect(QPoint(2, 2), WelcomeArtView::kSize));
    const QRect area(150, 10, 420, 290);
    const QColor before(10, 200, 30);
    const double t = 800000000 + 2.2;
    for (const double ratio : {1.0, 2.0})
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(::testing::Message() << "ratio " << ratio << ", format " << format);
            const RoundedPixels hidden{QRectF(300 * ratio, 80 * ratio, 150 * ratio, 150 * ratio), 34 * ratio};
            const auto laid = [&](bool byBands) {
                QImage image((QSizeF(WelcomeArtView::kSize) * ratio).toSize(), format);
                image.setDevicePixelRatio(ratio);
                image.fill(before);
                HelloBackdropPicture backdrop;
                QPainter painter(&image);
                painter.setClipRect(area);
                int bands = 0;
                const auto countBand = [&](QImage&, const QRect&) { ++bands; };
                const bool straight = byBands ? backdrop.paint(painter, art, area, t, countBand, &hidden)
                                              : backdrop.paint(painter, art, area, t);
                EXPECT_EQ(straight, byBands);
                EXPECT_EQ(bands > 2, byBands);
                painter.end();
                return image;
            };
            const QImage qts = laid(false);
            const QImage ours = laid(true);
            const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
            int hiddenPixels = 0;
            for (int y = 0; y < ours.height(); ++y) {
                const auto [first, last] = hidden.columns(y);
                for (int x = 0; x < ours.width(); ++x) {
                    const bool isHidden = pixels.contains(x, y) && first <= x && x <= last;
                    hiddenPixels += isHidden ? 1 : 0;
                    ASSERT_EQ(ours.pixel(x, y), isHidden ? before.rgb() : qts.pixel(x, y)) << "at " << x << "," << y;
                }
            }
            EXPECT_GT(hiddenPixels, 0.85 * 150 * 150 * ratio * ratio);
            // The backdrop itself was laid: the window colour far from the glow.
            EXPECT_EQ(ours.pixelColor(QPoint(152, 12) * ratio), QColor(231, 227, 219));
        }
}

}  // namespace
}  // namespace mirovan
