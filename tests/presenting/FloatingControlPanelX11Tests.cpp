/*
 * Drives the floating control panel on a real X server with synthetic pointer input and reads the
 * result back from screen pixels, widget geometry and saved settings. The first test follows one
 * click path: the settings button opens a popover, its check box changes the appearance, and that
 * change shows the camera controls and lights the bar's camera button. The second drags the panel,
 * ends the floating and builds a new stage over the same settings. Waits go through pumpUntil,
 * since input and window changes arrive through the event loop.
 */
#include "presenting/FloatingControlPanel.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/core/InMemorySettingsStore.h"
#include "presenting/FloatingCameraSection.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/PresentingX11Fixture.h"
#include "presenting/SavedPanelFrame.h"
#include "stage/window/StageCameraControls.h"
#include "ui/ChildrenOfType.h"
#include "ui/GlassControlBar.h"
#include "ui/WebcamPickers.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using namespace presentingtest;
using x11test::pumpUntil;
using x11test::xdotool;

class FloatingControlPanelX11Test : public PresentingX11Fixture {};

TEST_F(FloatingControlPanelX11Test, TheFloatingBarShowsEveryButtonWholeAndSettingsOpensTheCameraControls) {
    stage.floatPhone();
    FloatingWindowController* floating = presentation.floatingController();
    ASSERT_NE(floating, nullptr);
    FloatingControlPanel& panel = floating->controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return exposed(panel); }));
    panel.raise();
    // A condition that is never true makes this a plain wait with the event loop running, so the
    // raised panel can be painted before the screen is read.
    pumpUntil([] { return false; }, 300ms);

    // The bar in its 8-point margin, every button inside it.
    const QRect bar = panel.bar().geometry();
    EXPECT_EQ(panel.size(), bar.size() + QSize(16, 16));
    EXPECT_EQ(bar.height(), GlassControlBar::rowHeight);
    const QImage shown = onScreen(panel);
    // Sampled half the bar's height in from the left, which clears a fully rounded end, and 3
    // points below the top edge, so it gives the bar's bare colour to compare the buttons with.
    const QColor capsule = shown.pixelColor(bar.left() + bar.height() / 2, bar.top() + 3);
    const std::vector<ControlBarButton*> buttons{&panel.stopButton(),   &panel.smallerButton(),
                                                 &panel.biggerButton(), &panel.cameraButton(),
                                                 &panel.onTopButton(),  &panel.settingsButton()};
    for (const ControlBarButton* button : buttons) {
        // Mapped to the panel because a button's own position is relative to its parent, while the
        // bar's geometry is in panel coordinates.
        const QRect place(button->mapTo(&panel, QPoint(0, 0)), button->size());
        EXPECT_TRUE(bar.contains(place)) << button->toolTip().toStdString();
        EXPECT_EQ(button->size(), QSize(ControlBarButton::side, ControlBarButton::side));
        // A button that drew nothing would match the bare bar, so some pixels have to differ from
        // it.
        EXPECT_GT(pixelsStandingOut(shown.copy(place), capsule, 80), 10) << button->toolTip().toStdString();
    }
    EXPECT_EQ(panel.stopButton().toolTip(), "Stop Presenting (Shift+Ctrl+D)");
    EXPECT_EQ(panel.onTopButton().toolTip(), "Always on Top");
    EXPECT_EQ(panel.settingsButton().toolTip(), "Settings");
    // The margin round the bar is the desktop's.
    const QColor margin = shown.pixelColor(2, 2);
    // Adds the distance of each channel from the expected desktop colour (0, 160, 80), leaving a
    // little room for a soft shadow or rounding.
    EXPECT_LT(std::abs(margin.green() - 160) + margin.red() + std::abs(margin.blue() - 80), 40);

    clickOn(panel.settingsButton());
    // The popover pointer is tested before use, as there may be none until the click has been
    // handled.
    ASSERT_TRUE(pumpUntil([&] { return panel.settingsPopover() && exposed(*panel.settingsPopover()); }));
    EXPECT_TRUE(panel.settingsButton().isOn());
    auto* camera = childOfType<FloatingCameraSection>(panel.settingsPopover());
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return camera->showCamera().isVisible(); }));
    auto* scroll = panel.settingsPopover()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The click below goes to a screen position, so the check box has to be scrolled into view
    // first.
    scroll->ensureWidgetVisible(&camera->showCamera());
    pumpUntil([] { return false; }, 300ms);
    // On its box: a check box takes clicks only on its box and its text.
    clickAt(camera->showCamera().mapToGlobal(QPoint(8, camera->showCamera().height() / 2)));
    ASSERT_TRUE(pumpUntil([&] { return appearance.value().recordsWebcam; }));
    EXPECT_TRUE(pumpUntil([&] { return camera->controls().isVisible(); }));
    // The camera's controls fit the popover's width: nothing scrolls sideways and every
    // picker stands whole inside the visible column.
    pumpUntil([] { return false; }, 200ms);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    StageCameraControls& controls = camera->controls();
    // Kept in global coordinates, the common ground for widgets that have different parents.
    const QRect column(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    // sizePicker returns a pointer where the others return references, hence the null check in the
    // loop.
    const std::vector<QWidget*> pickers{&controls.source(),    &controls.shapePicker(), &controls.stylePicker(),
                                        controls.sizePicker(), &controls.mirror(),      &controls.shrinksDuringZooms()};
    for (QWidget* picker : pickers) {
        ASSERT_NE(picker, nullptr);
        const QRect place(picker->mapToGlobal(QPoint(0, 0)), picker->size());
        EXPECT_GE(place.left(), column.left()) << picker->metaObject()->className();
        EXPECT_LE(place.right(), column.right()) << picker->metaObject()->className();
        // Its own content is not cut either: it has at least the width it asks for.
        EXPECT_GE(picker->width(), picker->minimumSizeHint().width()) << picker->metaObject()->className();
    }
    // Down to each segment and shape tile.
    for (const QWidget* part : childrenOfType<QWidget>(&controls)) {
        // A hidden widget may never have been laid out, so its geometry says nothing about the
        // fit.
        if (!part->isVisible())
            continue;
        const QRect place(part->mapToGlobal(QPoint(0, 0)), part->size());
        EXPECT_GE(place.left(), column.left()) << part->metaObject()->className();
        EXPECT_LE(place.right(), column.right()) << part->metaObject()->className();
    }
    // The bar must follow a change made in the popover, not just a click on its own camera button.
    EXPECT_TRUE(pumpUntil([&] { return panel.cameraButton().isOn(); }));
}

TEST_F(FloatingControlPanelX11Test, TheControlPanelIsWhereTheUserLeftItAtTheNextLaunch) {
    stage.floatPhone();
    FloatingControlPanel* panel = &presentation.floatingController()->controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return exposed(*panel); }));
    pumpUntil([] { return false; }, 200ms);
    // Dragged by the bar's end, away from its buttons.
    const QPoint grip = panel->mapToGlobal(QPoint(FloatingControlPanel::kMargin + 3, panel->height() / 2));
    const QPoint before = panel->pos();
    const QPoint by(-60, -90);
    xdotool(at(grip));
    xdotool({"mousedown", "1"});
    // Moves in steps, as a hand would: the second is at (-30, -45) and the fourth exactly at (-60,
    // -90), so rounding on the way does not affect the final place.
    for (int step = 1; step <= 4; ++step)
        xdotool(at(grip + by * step / 4));
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return panel->pos() == before + by; })) << panel->pos().x() << "," << panel->pos().y();
    // Floating ends at once, before the moved bar's place would be saved on its own: it is
    // saved as the floating window goes.
    stage.stopFloating();
    // Gives nothing while no readable frame is stored. An empty optional never equals a point, so
    // the wait below goes on until the right place is saved.
    const auto keptPlace = [&]() -> std::optional<QPoint> {
        const auto kept = floating::parsePanelFrame(settings.stringValue(FloatingWindowController::kControlsFrameKey));
        if (!kept)
            return std::nullopt;
        return QPoint(int(kept->minX()), int(kept->minY()));
    };
    // The saved place must be the dragged one; the starting place would mean that the move was
    // lost when floating ended.
    EXPECT_TRUE(pumpUntil([&] { return keptPlace() == before + by; }));

    // The next launch: another stage and controller over the same settings.
    StageModel relaunched{keptServices()};
    PresentationController again{relaunched};
    relaunched.floatPhone();
    // Points at the new controller's panel from here on; the earlier one belonged to the floating
    // that has ended.
    panel = &again.floatingController()->controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return exposed(*panel); }));
    // Compared with the first panel's start plus the drag, so a panel back at its default place
    // fails.
    EXPECT_EQ(panel->pos(), before + by);
    relaunched.stopFloating();
}

}  // namespace
}  // namespace mirovan
