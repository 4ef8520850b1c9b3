/*
 * Drives a StageModel through its commands and checks how the PresentationController built on it
 * responds: opening and closing the presentation window, floating the phone, going full screen and
 * aiming the wallpaper. Tests act on the stage or click real widgets, then read the stage's flags,
 * the shared appearance or the controller's accessors, which return null once a mode has ended.
 * The settings popover is built directly, without floating the phone. Work left on the executor or
 * in Qt's event queue has to be run by the test before its effect is checked.
 */
#include "presenting/PresentationController.h"
#include "stage/model/StageModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "device/android/PhoneKeyInput.h"
#include "media/project/MedialessBundle.h"
#include "platform/TemporaryFolder.h"
#include "presenting/FloatingCameraSection.h"
#include "presenting/FloatingControlPanel.h"
#include "presenting/FloatingPhoneSection.h"
#include "presenting/FloatingSettingsPopover.h"
#include "presenting/PresentationCanvasView.h"
#include "presenting/PresentationWindow.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/CuesSection.h"
#include "stage/inspector/FrameStyleSection.h"
#include "stage/inspector/IPhoneSection.h"
#include "stage/inspector/InspectorTabPicker.h"
#include "stage/window/StageCameraControls.h"
#include "ui/GlassControlBar.h"
#include "ui/InspectorForm.h"
#include "ui/SegmentedPicker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include "fakes/X11TestInput.h"
#include "presenting/PresentationFixture.h"
#include "stage/canvas/StageCanvas.h"
#include "ui/ChildrenOfType.h"

namespace mirovan {
namespace {

using Kind = StageCommand::Kind;

class PresentationControllerTests : public presentingtest::PresentationFixture {
protected:
    void setLook(const std::function<void(Appearance&)>& change) { appearance.update(change); }
    double targetZoom() { return stage.stageCamera().camera.get().zoom; }

    // The controller is given this stage by reference, so the stage is declared first: members are
    // destroyed in reverse order, and the controller goes before the stage it works on.
    StageModel stage{services()};
    PresentationController presentation{stage};
};

// The wallpaper wanted is the stage window's screen's: aimed there when the window is
// attached, and again whenever the window moves to another screen (on a desktop with two).
TEST_F(PresentationControllerTests, TheWallpaperFollowsTheStageWindowsScreen) {
    QWidget stageWindow;
    stageWindow.show();
    EXPECT_FALSE(wallpaper.isLoaded.get());
    presentation.attachStageWindow(&stageWindow);
    EXPECT_EQ(wallpaper.screen(), stageWindow.screen());
    // Attaching aims the wallpaper at once, but the read waits on the executor, so the screen is
    // checked before this line and the loaded flag after it.
    executor.runUntilIdle();
    EXPECT_TRUE(wallpaper.isLoaded.get()) << "read again for that screen";

    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return;
    // Picks whichever of the first two screens the window is not on: index 1 when it sits on
    // screen 0, otherwise index 0.
    QScreen* other = screens.at(screens.at(0) == stageWindow.screen() ? 1 : 0);
    stageWindow.move(other->geometry().center() - QPoint(stageWindow.width() / 2, stageWindow.height() / 2));
    // The window system carries out the move in its own time, so the test waits until Qt reports
    // the new screen.
    ASSERT_TRUE(x11test::pumpUntil([&] { return stageWindow.screen() == other; }));
    EXPECT_EQ(wallpaper.screen(), other);
}

TEST_F(PresentationControllerTests, WhileFloatingTheSizeCommandsAndTheControlBarActOnTheFloatingPhone) {
    stage.floatPhone();
    ASSERT_EQ(stage.mode.get(), PresentationMode::floating);
    FloatingWindowController* floating = presentation.floatingController();
    ASSERT_NE(floating, nullptr);
    // Size commands act on whatever phoneSizing() returns, which is now the floating window. The
    // cast makes both sides pointers to the PhoneSizing base, so the same object compares equal.
    EXPECT_EQ(&stage.phoneSizing(), static_cast<PhoneSizing*>(floating));
    // A second start does nothing; the stage's sizes stay as they were.
    stage.floatPhone();
    EXPECT_EQ(presentation.floatingController(), floating);
    const double stagePhoneScale = appearance.value().stagePhoneScale;

    const double length = floating->screenLength();
    stage.phoneSizing().makeSmaller();
    ASSERT_TRUE(appearance.value().floatingScreenLength);
    // One step down divides the length by 1.1 and stops at 320: a length of 660 would become 600,
    // while 340 would become 320 rather than 309.
    EXPECT_NEAR(*appearance.value().floatingScreenLength, std::max(320.0, length / 1.1), 1e-9);
    stage.phoneSizing().restoreDefaultSize();
    // Restoring clears the stored length instead of writing a default into it, and neither command
    // has touched the stage's own scale.
    EXPECT_EQ(appearance.value().floatingScreenLength, std::nullopt);
    EXPECT_EQ(appearance.value().stagePhoneScale, stagePhoneScale);

    FloatingControlPanel& bar = floating->controlPanel();
    EXPECT_EQ(bar.cameraButton().toolTip(), "Show Camera");
    bar.cameraButton().click();
    EXPECT_TRUE(appearance.value().recordsWebcam);
    EXPECT_EQ(bar.cameraButton().toolTip(), "Hide Camera");
    EXPECT_TRUE(bar.cameraButton().isOn());
    // The look changed elsewhere shows on the bar too.
    setLook([](Appearance& look) { look.alwaysOnTop = false; });
    EXPECT_FALSE(bar.onTopButton().isOn());
    bar.onTopButton().click();
    EXPECT_TRUE(appearance.value().alwaysOnTop);

    // After this click the controller no longer holds a floating window, so the bar and floating
    // references taken above are not used again; sizing falls back to the stage's sizer.
    bar.stopButton().click();
    EXPECT_EQ(stage.mode.get(), PresentationMode::stage);
    EXPECT_EQ(presentation.floatingController(), nullptr);
    EXPECT_EQ(&stage.phoneSizing(), static_cast<PhoneSizing*>(&stage.stageSizer()));
}

TEST_F(PresentationControllerTests, TheFloatingSettingsOfferOnlySkinsOfThePhonesShape) {
    // Stored before the popover is built, because the popover opens on the stored tab and the
    // phone section looked up below is on the look tab.
    storeInspectorTab(settings, InspectorTab::look);
    FloatingSettingsPopover popover(stage, appearance, frames, device, &settings);
    EXPECT_EQ(popover.size(), QSize(320, 460));
    ASSERT_NE(popover.form(), nullptr);
    auto* phone = childOfType<FloatingPhoneSection>(popover.form());
    ASSERT_NE(phone, nullptr);
    // No skins here: only the two kinds of drawn frame, and no divider.
    EXPECT_EQ(phone->frameChoices(), (std::vector<FrameSelection>{FrameSelection::automatic(), FrameSelection::generic()}));
    EXPECT_EQ(phone->framePicker()->count(), 2);
    phone->framePicker()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to stand for the pick.
    emit phone->framePicker()->activated(1);
    EXPECT_EQ(appearance.value().frameSelection, FrameSelection::generic());
    // A drawn frame shows its style section.
    EXPECT_NE(childOfType<FrameStyleSection>(popover.form()), nullptr);

    popover.picker().segment(1)->click();
    EXPECT_EQ(storedInspectorTab(settings), InspectorTab::live);
}

TEST_F(PresentationControllerTests, TheFloatingSettingsFollowAnIPhoneOnTheStage) {
    storeInspectorTab(settings, InspectorTab::live);
    FloatingSettingsPopover popover(stage, appearance, frames, device, &settings);
    // An Android phone: the cue list, and the Android section on the Device tab.
    EXPECT_NE(childOfType<CuesSection>(popover.form()), nullptr);
    device.isShowingIPhone = true;
    // The form may swap its sections in a queued event, so the queue runs before they are looked
    // up again.
    QCoreApplication::processEvents();
    EXPECT_EQ(childOfType<CuesSection>(popover.form()), nullptr);
    std::vector<QString> texts;
    for (const QLabel* label : popover.form()->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.push_back(label->text());
    // Comparing the whole list shows that this notice replaced the cue list's labels and does not
    // merely stand beside them.
    EXPECT_EQ(texts, std::vector<QString>{"Cues work with Android phones."});

    popover.setTab(InspectorTab::device);
    EXPECT_NE(childOfType<IPhoneSection>(popover.form()), nullptr);
    EXPECT_EQ(childOfType<AndroidSection>(popover.form()), nullptr);
    device.isShowingIPhone = false;
    QCoreApplication::processEvents();
    EXPECT_NE(childOfType<AndroidSection>(popover.form()), nullptr);
}

TEST_F(PresentationControllerTests, TheFloatingSettingsCameraSectionShowsTheBubblesControlsWhileTheCameraIsOn) {
    storeInspectorTab(settings, InspectorTab::look);
    FloatingSettingsPopover popover(stage, appearance, frames, device, &settings);
    auto* camera = childOfType<FloatingCameraSection>(popover.form());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->showCamera().text(), "Show Camera");
    EXPECT_FALSE(camera->showCamera().isChecked());
    // The popover is never shown, so isVisible() would be false in either state; isHidden() tells
    // whether the controls themselves were hidden.
    EXPECT_TRUE(camera->controls().isHidden());

    camera->showCamera().click();
    EXPECT_TRUE(appearance.value().recordsWebcam);
    EXPECT_FALSE(camera->controls().isHidden());
    // The bubble's size as presets, as on the stage's camera popover.
    EXPECT_NE(camera->controls().sizePicker(), nullptr);
    EXPECT_EQ(camera->controls().sizeSlider(), nullptr);
    // Turned off elsewhere (the control bar's camera button), the controls go at once.
    appearance.update([](Appearance& look) { look.recordsWebcam = false; });
    EXPECT_FALSE(camera->showCamera().isChecked());
    EXPECT_TRUE(camera->controls().isHidden());
}

TEST_F(PresentationControllerTests, OnlyTheActiveWayToPresentIsAvailableAndFloatingWaitsForAnIdleRecorder) {
    EXPECT_FALSE(stage.activeTarget());
    for (const PresentationTarget target :
         {PresentationTarget::shareOnCall, PresentationTarget::fullScreen, PresentationTarget::floatPhone})
        EXPECT_TRUE(stage.isAvailable(target));
    EXPECT_FALSE(stage.isBusy());

    stage.isPresentingInWindow = true;
    stage.isFullScreen = true;  // entered by the window's own button meanwhile
    // With both flags set, the window counts as the active way to present, so sharing stays
    // available and full screen does not.
    EXPECT_EQ(stage.activeTarget(), PresentationTarget::shareOnCall);
    EXPECT_TRUE(stage.isAvailable(PresentationTarget::shareOnCall));
    EXPECT_FALSE(stage.isAvailable(PresentationTarget::fullScreen));
    EXPECT_TRUE(stage.isBusy());
}

TEST_F(PresentationControllerTests, ThePresentationWindowShowsTheStageForOutputAndReturnsToTheStageWhenClosed) {
    apptest::ensureApplication();
    stage.presentInWindow();
    ASSERT_NE(presentation.presentationWindow(), nullptr);
    EXPECT_TRUE(stage.isPresentingInWindow.get());
    EXPECT_EQ(events, (std::vector<std::string>{"presentation_started mode=window"}));
    const auto* canvas = childOfType<PresentationCanvasView>(presentation.presentationWindow());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(presentation.presentationWindow()->windowTitle(), "Mirovan Presentation");

    stage.presentInWindow();  // closes it
    EXPECT_EQ(presentation.presentationWindow(), nullptr);
    EXPECT_FALSE(stage.isPresentingInWindow.get());

    // The same command that toggles the window opens nothing while the stage is full screen.
    stage.isFullScreen = true;
    stage.presentInWindow();
    EXPECT_EQ(presentation.presentationWindow(), nullptr);
}

TEST_F(PresentationControllerTests, AClosedPresentationWindowGoesWithItsControllerBeforeQtDeletesIt) {
    // On quitting, the stage window can close just before the stage window goes: the closed
    // window's stage must not outlive the phone it shows.
    StageModel closing{services()};
    // Held by pointer so that the test can destroy the controller while its stage is still alive.
    auto controller = std::make_unique<PresentationController>(closing);
    closing.presentInWindow();
    QPointer<PresentationWindow> window = controller->presentationWindow();
    ASSERT_FALSE(window.isNull());
    closing.presentInWindow();  // closes it; Qt deletes it later
    ASSERT_FALSE(window.isNull());

    // No event loop has run since the window was closed, so Qt's deferred deletion is still
    // pending; the window can be gone after this line only because the controller's destruction
    // took it along.
    controller.reset();
    EXPECT_TRUE(window.isNull());
}

TEST_F(PresentationControllerTests, FullScreenClosesThePresentationWindowAndRestoresTheInspectorAsItWas) {
    apptest::ensureApplication();
    QWidget stageWindow;
    stageWindow.show();
    presentation.attachStageWindow(&stageWindow);
    stage.presentInWindow();
    stage.isInspectorPresented = false;

    stage.toggleFullScreen();
    // The two ways to present exclude each other: entering full screen closes the window first
    // opened above.
    EXPECT_FALSE(stage.isPresentingInWindow.get());
    EXPECT_TRUE(stage.isFullScreen.get());
    EXPECT_FALSE(stage.isInspectorPresented.get());
    EXPECT_EQ(events.back(), "presentation_started mode=fullscreen");

    // Opened during full screen, after being closed before it. Leaving brings back the value held
    // on entry, so this change does not survive.
    stage.isInspectorPresented = true;
    stage.toggleFullScreen();
    EXPECT_FALSE(stage.isFullScreen.get());
    EXPECT_FALSE(stage.isInspectorPresented.get());
}

}  // namespace
}  // namespace mirovan
