#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "fakes/TestApplication.h"
#include "ui/ViewOnlyBadge.h"

namespace mirovan {
namespace {

// The badge keeps its own size, orange on a capsule of orange at 15 %, an eye before the text.
TEST(ViewOnlyBadge, AnOrangeCapsuleWithTheEyeAndTheText) {
    apptest::ensureApplication();
    ViewOnlyBadge badge;
    badge.resize(badge.sizeHint());
    EXPECT_EQ(badge.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_GT(badge.width(), badge.fontMetrics().horizontalAdvance(ViewOnlyBadge::text()) + badge.height());
    QImage drawn(badge.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    badge.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The capsule's fill beside its trailing padding, and white outside its rounded ends.
    const QColor fill = drawn.pixelColor(badge.width() - 3, badge.height() / 2);
    EXPECT_NEAR(fill.red(), 255, 2);
    EXPECT_NEAR(fill.green(), 255 - 0.15 * (255 - 149), 3);
    EXPECT_NEAR(fill.blue(), 255 - 0.15 * 255, 3);
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
    // Eye and text are drawn in full orange.
    int orange = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            orange += c.red() > 240 && c.green() > 130 && c.green() < 175 && c.blue() < 60;
        }
    EXPECT_GT(orange, 20);
}

}  // namespace
}  // namespace mirovan
