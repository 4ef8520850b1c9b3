#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

#include "app/StageProgramX11Fixture.h"
#include "fakes/X11TestInput.h"
#include "stage/inspector/BackgroundKindTile.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/InspectorView.h"
#include "stage/inspector/TouchesSection.h"
#include "stage/window/StageView.h"
#include "ui/ChildrenOfType.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using x11test::pointAt;
using x11test::pumpUntil;
using x11test::xdotool;

// The stage inspector's Look tab, used with the real pointer and wheel.
class StageLookX11Test : public apptest::StageProgramX11Fixture {
protected:
    QScrollArea& inspectorScroll() { return *childOfType<QScrollArea>(&view->inspector()); }
};

// The wheel scrolls the form past a combo box; it does not turn "Ring" into "Dot".
TEST_F(StageLookX11Test, TheWheelOverAComboBoxScrollsTheFormAndLeavesTheValue) {
    auto* touches = childOfType<TouchesSection>(&view->inspector());
    ASSERT_NE(touches, nullptr);
    QComboBox* style = childOfType<QComboBox>(touches);
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->currentText(), QStringLiteral("Ring"));
    QScrollArea& scroll = inspectorScroll();
    scroll.ensureWidgetVisible(style);
    ASSERT_TRUE(pumpUntil([&] { return style->isVisible() && !style->visibleRegion().isEmpty(); }));
    ASSERT_FALSE(style->hasFocus());
    const int before = scroll.verticalScrollBar()->value();
    ASSERT_LT(before, scroll.verticalScrollBar()->maximum());
    pointAt(style->mapToGlobal(style->rect().center()));
    xdotool({"click", "5"});
    EXPECT_TRUE(pumpUntil([&] { return scroll.verticalScrollBar()->value() > before; }));
    EXPECT_EQ(style->currentText(), QStringLiteral("Ring"));
    EXPECT_EQ(app->model().appearance().value().touchStyle, TouchStyle::ring);

    // Given the focus, the combo box takes the wheel.
    style->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return style->hasFocus(); }));
    pointAt(style->mapToGlobal(style->rect().center()));
    xdotool({"click", "5"});
    EXPECT_TRUE(pumpUntil([&] { return style->currentText() != QStringLiteral("Ring"); }));
}

// Choosing a background picture starts in the Pictures folder (the home folder when
// there is none), not in the folder the program was started from.
TEST_F(StageLookX11Test, TheBackgroundImagePanelOpensInThePicturesFolder) {
    auto* background = childOfType<BackgroundSection>(&view->inspector());
    ASSERT_NE(background, nullptr);
    BackgroundKindTile* image = background->kindTile(BackgroundKind::image);
    inspectorScroll().ensureWidgetVisible(image);
    ASSERT_TRUE(pumpUntil([&] { return !image->visibleRegion().isEmpty(); }));
    pointAt(image->mapToGlobal(image->rect().center()));
    xdotool({"click", "1"});
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); }));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString expected = QDir(pictures).exists() ? pictures : QDir::homePath();
    EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(expected).canonicalPath());
    EXPECT_NE(QDir(panel->directory()).canonicalPath(), QDir::current().canonicalPath());
    panel->reject();
}

}  // namespace
}  // namespace mirovan
