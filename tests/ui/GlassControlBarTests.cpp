/*
 * Checks the control bar and its items: the bar's fixed thickness along either axis, the divider
 * that turns with it, the colour a button picks for its symbol, and clicks that count inside a
 * round area. Mouse events are sent straight to the button, so no real pointer is involved.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "fakes/TestApplication.h"
#include "ui/GlassControlBar.h"

namespace mirovan {
namespace {

// A button clicks on release, so both events are needed. The release reports no button as still
// held, as Qt does for a real one.
void clickAt(QWidget& widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

TEST(GlassControlBar, SizesColoursAndTheRoundHitArea) {
    apptest::ensureApplication();
    GlassControlBar row(Qt::Horizontal);
    auto* on = new ControlBarButton("Record", "record.circle");
    auto* divider = new ControlBarDivider;
    auto* plain = new ControlBarButton("Pointer", "cursorarrow");
    row.addItem(on);
    row.addItem(divider);
    row.addItem(plain);
    row.adjustSize();
    EXPECT_EQ(row.height(), GlassControlBar::rowHeight);
    EXPECT_EQ(divider->sizeHint(), QSize(9, 20));
    row.setAxis(Qt::Vertical);
    // The size has to be adjusted again after the axis changes, before the width is read.
    row.adjustSize();
    EXPECT_EQ(row.width(), GlassControlBar::columnWidth);
    EXPECT_EQ(divider->sizeHint(), QSize(20, 9));
    EXPECT_EQ(ControlBarDivider().sizeHint(), QSize(9, 20));  // outside a bar: as in a row

    on->setOn(true);
    EXPECT_EQ(on->symbolColor(), on->palette().color(QPalette::Highlight));
    // The button is still on here, so an explicit tint wins over the highlight colour.
    on->setTint(QColor(Qt::red));
    EXPECT_EQ(on->symbolColor(), QColor(Qt::red));
    EXPECT_EQ(plain->symbolColor(), plain->palette().color(QPalette::WindowText));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Pointer"));

    int clicks = 0;
    QObject::connect(plain, &QAbstractButton::clicked, [&] { ++clicks; });
    row.show();
    clickAt(*plain, QPoint(2, 2));  // the square's corner
    EXPECT_EQ(clicks, 0);
    clickAt(*plain, QPoint(17, 17));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace mirovan
