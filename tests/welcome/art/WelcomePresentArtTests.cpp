/*
 * Renders the present art at two moments and reads the pixel at the lens's centre, which should
 * match a computed colour when open and differ clearly from it when shut.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "platform/core/ManualExecutor.h"
#include "welcome/art/ArtPictures.h"
#include "welcome/art/WelcomeKeyboardPlayground.h"
#include "welcome/art/WelcomePresentArt.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

using namespace arttest;

TEST(WelcomePresentArtTest, TheLensOpensOverThePhoneWhileTheKeyIsHeld) {
    const auto at = [](double t) {
        return render(
            QSize(746, 310), [t](QPainter& painter) { WelcomePresentArt::paint(painter, WelcomeTheme::light(), t); },
            Qt::white);
    };
    // At the lens's centre: the middle of its gradient under the large white circle at 62 %.
    const QColor open = blend(Qt::white, 0.62, QColor(216, 144, 179));
    expectNear(pixelAt(at(2.25), {518, 146}), open, 4, "the open lens");
    const QColor shut = pixelAt(at(0), {518, 146});
    // Green and blue differences are added, so a change in either can carry the test.
    EXPECT_GT(std::abs(shut.green() - open.green()) + std::abs(shut.blue() - open.blue()), 20) << "no lens at p = 0";
}

}  // namespace
}  // namespace mirovan
