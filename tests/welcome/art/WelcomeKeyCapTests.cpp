#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "welcome/art/ArtPictures.h"
#include "welcome/art/WelcomeKeyCap.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

using namespace arttest;

TEST(WelcomeKeyCapTest, APressedCapSinksOntoItsSideAndTakesTheAccentBorder) {
    apptest::ensureApplication();
    const WelcomeTheme& theme = WelcomeTheme::light();
    EXPECT_EQ(WelcomeKeyCap::size(QStringLiteral("Z")), QSizeF(28, 28));
    EXPECT_EQ(WelcomeKeyCap::size(QStringLiteral("\u21E7")), QSizeF(28, 28));
    EXPECT_GE(WelcomeKeyCap::size(QStringLiteral("Return")).width(), 28 + 12);
    const auto cap = [&](bool pressed) {
        return render(
            QSize(60, 60),
            [&](QPainter& painter) {
                WelcomeKeyCap::paint(painter, {10, 10}, QStringLiteral("Z"), pressed, pressed ? 1 : 0, theme,
                                     theme.text);
            },
            Qt::white);
    };
    const QImage raised = cap(false);
    const QImage pressed = cap(true);
    // Under a raised key its side shows; a pressed key sits on it, its border there.
    expectNear(pixelAt(raised, {24, 38.5}), blend(Qt::black, 0.18, Qt::white), 3, "the raised key's side");
    expectNear(pixelAt(pressed, {24, 38.5}), WelcomeTheme::accent(), 3, "the pressed key's lower border");
    // The border, 0.5 of hair raised, 1.5 of accent pressed (the face moved 1.5 down).
    expectNear(pixelAt(pressed, {10.7, 25.5}), WelcomeTheme::accent(), 3, "pressed border");
    EXPECT_GT(pixelAt(raised, {10.7, 25.5}).red(), 200) << "the raised border is a faint hair";
}

}  // namespace
}  // namespace mirovan
