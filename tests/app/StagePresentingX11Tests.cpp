#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

#include "app/StageProgramX11Fixture.h"
#include "fakes/X11TestInput.h"
#include "presenting/FloatingPhoneView.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/PhoneWindow.h"
#include "presenting/PresentationController.h"
#include "stage/canvas/ScreenStatusView.h"
#include "stage/canvas/StageCanvas.h"
#include "stage/model/StageModel.h"
#include "stage/window/RecordingDoneCard.h"
#include "stage/window/StageToast.h"
#include "stage/window/StageView.h"
#include "ui/ChildrenOfType.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pointAt;
using x11test::pumpUntil;
using x11test::xdotool;

QColor screenPixel(QPoint global) {
    return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The program without a phone on a real X display, presenting the stage with its own
// keys and windows.
class StagePresentingX11Test : public apptest::StageProgramX11Fixture {
protected:
    StageModel& model() { return app->model().stage(); }

    void settle(std::chrono::milliseconds time = 300ms) {
        for (auto left = time; left > 0ms; left -= 20ms) {
            executor.advance(Seconds(0.02));
            pumpUntil([] { return false; }, 20ms);
        }
    }

    // Ctrl+Shift+D, then the floating window's controller once its phone window shows.
    FloatingWindowController* floatWithTheKeys() {
        xdotool({"key", "ctrl+shift+d"});
        if (!pumpUntil([&] { return model().mode.get() == PresentationMode::floating; }))
            return nullptr;
        FloatingWindowController* floating = app->model().presentation().floatingController();
        if (!floating)
            return nullptr;
        PhoneWindow& phone = floating->window();
        return pumpUntil([&] { return phone.isVisible() && phone.windowHandle()->isExposed(); }) ? floating : nullptr;
    }
};

TEST_F(StagePresentingX11Test, CtrlShiftDFloatsThePhoneAndPressedWhileFloatingBringsTheStageBack) {
    FloatingWindowController* floating = floatWithTheKeys();
    ASSERT_NE(floating, nullptr);
    PhoneWindow& phone = floating->window();
    EXPECT_FALSE(stage->isVisible());
    ASSERT_NO_FATAL_FAILURE(focus(phone));

    // The stage's size keys reach the floating phone.
    const double length = floating->screenLength();
    xdotool({"key", "ctrl+minus"});
    EXPECT_TRUE(pumpUntil([&] { return floating->screenLength() < length; }));

    xdotool({"key", "ctrl+shift+d"});
    ASSERT_TRUE(pumpUntil([&] { return model().mode.get() == PresentationMode::stage; }));
    EXPECT_TRUE(pumpUntil([&] { return stage->isVisible(); }));
}

// The Present menu, once opened, must not leave a second set of actions with the same
// keys behind: Qt would call them ambiguous and run neither.
TEST_F(StagePresentingX11Test, ThePresentKeysStillActAfterThePresentMenuWasOpened) {
    auto* bar = childOfType<QMenuBar>(stage);
    ASSERT_NE(bar, nullptr);
    QMenu* present = nullptr;
    for (QAction* action : bar->actions())
        if (action->menu() && action->text().remove('&') == QStringLiteral("Present"))
            present = action->menu();
    ASSERT_NE(present, nullptr);
    pointAt(bar->mapToGlobal(bar->actionGeometry(present->menuAction()).center()));
    xdotool({"click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return present->isVisible(); }));
    QStringList titles;
    for (const QAction* action : present->actions())
        titles << action->text() + " " + action->shortcut().toString();
    EXPECT_EQ(titles, (QStringList{"Present in a Window Ctrl+Alt+P", "Float Phone Ctrl+Shift+D"}));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(pumpUntil([&] { return !present->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(focus(*stage));

    xdotool({"key", "ctrl+alt+p"});
    ASSERT_TRUE(pumpUntil([&] { return model().isPresentingInWindow.get(); }));
    // Opened again while presenting, the menu offers to stop.
    present->popup(stage->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(pumpUntil([&] { return present->isVisible(); }));
    EXPECT_EQ(present->actions().front()->text(), QStringLiteral("Stop Presenting"));
    EXPECT_FALSE(present->actions().back()->isEnabled());
    present->hide();
    model().presentInWindow();
    ASSERT_TRUE(pumpUntil([&] { return !model().isPresentingInWindow.get(); }));

    ASSERT_NO_FATAL_FAILURE(focus(*stage));
    xdotool({"key", "ctrl+shift+d"});
    ASSERT_TRUE(pumpUntil([&] { return model().mode.get() == PresentationMode::floating; }));
    PhoneWindow& phone = app->model().presentation().floatingController()->window();
    ASSERT_TRUE(pumpUntil([&] { return phone.isVisible() && phone.windowHandle()->isExposed(); }));
    ASSERT_NO_FATAL_FAILURE(focus(phone));
    xdotool({"key", "ctrl+shift+d"});
    EXPECT_TRUE(pumpUntil([&] { return model().mode.get() == PresentationMode::stage; }));
}

// Without a phone the floating phone says what the stage says, and the stage window
// comes back where the user had put it.
TEST_F(StagePresentingX11Test, FloatingWithoutAPhoneSaysConnectAPhoneAndTheStageComesBackInPlace) {
    stage->move(stage->pos() + QPoint(40, 30));
    pumpUntil([] { return false; }, 100ms);
    const QPoint place = stage->pos();
    FloatingWindowController* floating = floatWithTheKeys();
    ASSERT_NE(floating, nullptr);
    PhoneWindow& phone = floating->window();
    const ScreenStatusView& status = floating->view().status();
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.text().title, ScreenStatusText::of(app->model().device().state.get()).title);
    EXPECT_FALSE(status.text().title.isEmpty());
    EXPECT_TRUE(floating->view().screenView().geometry().contains(status.geometry().center()));

    ASSERT_NO_FATAL_FAILURE(focus(phone));
    xdotool({"key", "ctrl+shift+d"});
    ASSERT_TRUE(pumpUntil([&] { return model().mode.get() == PresentationMode::stage && stage->isVisible(); }));
    EXPECT_EQ(stage->pos(), place);
}

// Without a phone, View › Hide Phone takes the empty screen and its "Connect a phone"
// away with the phone's frame; Show Phone brings them back.
TEST_F(StagePresentingX11Test, HidingThePhoneWithoutAPhoneTakesItsScreenAway) {
    ScreenStatusView& status = view->screenStatus();
    ASSERT_TRUE(status.isVisible());
    xdotool({"key", "h"});
    EXPECT_TRUE(pumpUntil([&] { return !model().isPhonePresent.get(); }));
    EXPECT_TRUE(pumpUntil([&] { return !status.isVisible(); }));
    xdotool({"key", "h"});
    EXPECT_TRUE(pumpUntil([&] { return model().isPhonePresent.get() && status.isVisible(); }));
}

// Brought forward some other way (the projects window's or the tray's), the stage takes
// the phone back from its floating window.
TEST_F(StagePresentingX11Test, TheStageWindowBroughtForwardWhileFloatingEndsFloating) {
    xdotool({"key", "ctrl+shift+d"});
    ASSERT_TRUE(pumpUntil([&] { return model().mode.get() == PresentationMode::floating; }));
    PhoneWindow& phone = app->model().presentation().floatingController()->window();
    ASSERT_TRUE(pumpUntil([&] { return phone.isVisible() && phone.windowHandle()->isExposed(); }));
    ASSERT_NO_FATAL_FAILURE(focus(phone));
    EXPECT_EQ(model().mode.get(), PresentationMode::floating) << "the floating phone's own focus keeps it floating";

    app->openWindow("stage");
    ASSERT_TRUE(pumpUntil([&] { return stage->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(focus(*stage));
    EXPECT_TRUE(pumpUntil([&] { return model().mode.get() == PresentationMode::stage; }));
}

TEST_F(StagePresentingX11Test, FullScreenPutsAwayTheBarsAndTheDoneCardUntilThePointerReachesTheTop) {
    QMenuBar* menuBar = childOfType<QMenuBar>(stage);
    QWidget* toolbar = view->findChild<QWidget*>(QStringLiteral("stageToolbar"));
    ASSERT_NE(menuBar, nullptr);
    ASSERT_NE(toolbar, nullptr);
    const auto folder = std::filesystem::temp_directory_path() / "mirovan-full-screen-card.mirovan";
    model().recorder().lastClip = RecordedClip{folder, 12};
    ASSERT_NE(view->doneCard(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->doneCard()->isVisible(); }));
    pointAt(stage->geometry().center());

    model().toggleFullScreen();
    ASSERT_TRUE(pumpUntil([&] { return model().isFullScreen.get(); }));
    const auto barsAway = [&] { return menuBar->height() == 0 && toolbar->height() == 0; };
    const auto barsShown = [&] { return menuBar->height() > 0 && toolbar->height() > 0; };
    EXPECT_TRUE(pumpUntil(barsAway));
    EXPECT_EQ(view->doneCard(), nullptr);
    // The menus' keys still work with their bar away.
    ASSERT_NO_FATAL_FAILURE(focus(*stage));
    xdotool({"key", "ctrl+alt+n"});
    EXPECT_TRUE(pumpUntil([&] { return app->model().speakerNotes().panel() && app->model().speakerNotes().panel()->isVisible(); }));
    app->model().speakerNotes().toggle();
    ASSERT_NO_FATAL_FAILURE(focus(*stage));

    // At the top edge both come back, and go again once the pointer leaves them.
    pointAt(QPoint(stage->geometry().center().x(), stage->geometry().top()));
    ASSERT_TRUE(pumpUntil(barsShown));
    pointAt(toolbar->mapToGlobal(toolbar->rect().center()));
    pumpUntil([] { return false; }, 400ms);
    EXPECT_TRUE(barsShown()) << "the pointer rests on the bars";
    pointAt(stage->geometry().center());
    EXPECT_TRUE(pumpUntil(barsAway));

    model().toggleFullScreen();
    ASSERT_TRUE(pumpUntil([&] { return !model().isFullScreen.get(); }));
    EXPECT_TRUE(pumpUntil(barsShown));
    ASSERT_NE(view->doneCard(), nullptr);
    model().recorder().lastClip = std::nullopt;
}

TEST_F(StagePresentingX11Test, TheEmptyScreenKeepsToThePhonesRoundedCornersAndTheDropHintToItsButton) {
    ScreenStatusView& status = view->screenStatus();
    ASSERT_TRUE(pumpUntil([&] { return status.isVisible() && view->canvas().shownScreenCornerRadius() > 0; }));
    settle();
    // Just inside the status's corner lies what the canvas draws there (the body or the
    // background), not the status's black.
    const QImage canvas = view->canvas().grab().toImage();
    const QPoint corner = status.geometry().topLeft() + QPoint(1, 1);
    const QPoint inCanvas = view->canvas().mapFrom(status.parentWidget(), corner);
    const QColor drawn = canvas.pixelColor(inCanvas * canvas.devicePixelRatio());
    const QColor shown = screenPixel(status.parentWidget()->mapToGlobal(corner));
    EXPECT_LT(distance(shown, drawn), 30) << "shown " << shown.name().toStdString() << ", the canvas "
                                          << drawn.name().toStdString();
    // Inside, away from its words, the status's black.
    EXPECT_LT(distance(screenPixel(status.mapToGlobal(QPoint(status.width() / 4, status.height() / 6))), Qt::black),
              120);

    // A close-up on the lower screen brings it, with its text and "Set Up Phone", down
    // into the hint's band at the stage's bottom: the hint gives way, and comes back with
    // the whole stage.
    StageToast& hint = view->dropHint();
    EXPECT_TRUE(hint.isVisible());
    const QRect band = hint.geometry().adjusted(0, 0, 0, -20);
    EXPECT_FALSE(status.geometry().intersects(band));
    // Shift-Z over the lower screen, as a presenter zooms in.
    pointAt(status.mapToGlobal(QPoint(status.width() / 2, status.height() * 4 / 5)));
    ASSERT_NO_FATAL_FAILURE(focus(*stage));
    xdotool({"key", "shift+z"});
    settle(1500ms);
    ASSERT_TRUE(status.geometry().intersects(band)) << "the close-up leaves the screen above the hint";
    EXPECT_TRUE(hint.isHidden());
    xdotool({"key", "shift+z"});
    settle(1500ms);
    EXPECT_TRUE(hint.isVisible());
}

}  // namespace
}  // namespace mirovan
