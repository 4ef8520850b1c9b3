#include "presenting/PresentationController.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "device/android/PhoneKeyInput.h"
#include "media/project/MedialessBundle.h"
#include "platform/TemporaryFolder.h"
#include "presenting/FloatingControlPanel.h"
#include "presenting/FloatingPhoneSection.h"
#include "presenting/FloatingSettingsPopover.h"
#include "presenting/PresentationCanvasView.h"
#include "presenting/PresentationWindow.h"
#include "editor/inspector/InspectorForm.h"
#include "editor/inspector/SegmentedPicker.h"
#include "stage/inspector/FrameStyleSection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QToolButton>
#include "presenting/PresentationFixture.h"
#include "stage/canvas/StageCanvas.h"
#include "ui/ChildrenOfType.h"

namespace mirovan {
namespace {

using Kind = StageCommand::Kind;

class PresentationControllerTests : public presentingtest::PresentationFixture {
protected:
    void setLook(const std::function<void(Appearance&)>& change) { appearance.update(change); }
    double targetZoom() { return presentation.stageCamera().camera.get().zoom; }

    PresentationController presentation{services()};
};

TEST_F(PresentationControllerTests, IsRefusedWithoutAnExportFinishedHandlerOrDisplayLinks) {
    PresentationController::Services missing = services();
    missing.onExportFinished = nullptr;
    EXPECT_THROW(PresentationController{missing}, std::invalid_argument);
    PresentationController::Services noLinks = services();
    noLinks.displayLink = nullptr;
    EXPECT_THROW(PresentationController{noLinks}, std::invalid_argument);
}

TEST_F(PresentationControllerTests, ARecordingSilencesThePhoneOnlyWhenTheLookSaysSo) {
    for (const bool silences : {true, false}) {
        setLook([silences](Appearance& look) { look.silencesNotificationsWhileRecording = silences; });
        presentation.recordingActiveChanged(true);
        EXPECT_EQ(device.isQuiet(), silences) << silences;
        presentation.recordingActiveChanged(false);
        EXPECT_FALSE(device.isQuiet()) << silences;
    }
}

TEST_F(PresentationControllerTests, ExportsEndInTheHandlerItWasHanded) {
    presentation.exporter().onFinish(ExportSummary{2160, true, false});
    EXPECT_EQ(exports, (std::vector<ExportSummary>{{2160, true, false}}));
}

TEST_F(PresentationControllerTests, ExportingTheLastClipUsesTheLookOrAPresetThatTheLookThenKeeps) {
    using ExportKind = ProjectExporter::State::Kind;
    testing::TemporaryFolder folder;
    PresentationController::Services exporting = services();
    exporting.exporting.exportFolder = folder / "Exports";
    PresentationController controller{exporting};
    const ExportSettings chosen{RecordingFrameRate::thirty, RecordingResolution::p1440, RecordingFormat::h264};
    setLook([&chosen](Appearance& look) {
        look.exportFrameRate = chosen.frameRate;
        look.exportResolution = chosen.resolution;
        look.exportFormat = chosen.format;
    });
    EXPECT_EQ(controller.exportSettings(), chosen);

    // Without a last recording even a preset changes nothing.
    controller.exportClip(ExportPreset::master);
    EXPECT_EQ(controller.exporter().state().kind, ExportKind::idle);
    EXPECT_EQ(controller.exportSettings(), chosen);

    const ProjectBundle bundle = test::makeMedialessBundle(folder.path(), 2);
    controller.recorder().lastClip = RecordedClip{bundle.url(), 2};
    // A bundle without media fails, but only once the exporter has taken it up.
    controller.exportClip(std::nullopt);
    EXPECT_NE(controller.exporter().state().kind, ExportKind::idle);
    EXPECT_EQ(controller.exportSettings(), chosen);
    executor.runUntilIdle();
    EXPECT_FALSE(controller.exporter().state().isBusy());

    controller.exporter().setState(ProjectExporter::State::idle());
    controller.exportClip(ExportPreset::master);
    EXPECT_NE(controller.exporter().state().kind, ExportKind::idle);
    EXPECT_EQ(controller.exportSettings(),
              (ExportSettings{RecordingFrameRate::sixty, RecordingResolution::p2160, RecordingFormat::hevc}));
    executor.runUntilIdle();
}

TEST_F(PresentationControllerTests, WhileFloatingTheSizeCommandsAndTheControlBarActOnTheFloatingPhone) {
    presentation.floatPhone();
    ASSERT_EQ(presentation.mode.get(), PresentationMode::floating);
    FloatingWindowController* floating = presentation.floatingController();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(&presentation.phoneSizing(), static_cast<PhoneSizing*>(floating));
    // A second start does nothing; the stage's sizes stay as they were.
    presentation.floatPhone();
    EXPECT_EQ(presentation.floatingController(), floating);
    const double stagePhoneScale = appearance.value().stagePhoneScale;

    const double length = floating->screenLength();
    presentation.phoneSizing().makeSmaller();
    ASSERT_TRUE(appearance.value().floatingScreenLength);
    EXPECT_NEAR(*appearance.value().floatingScreenLength, std::max(320.0, length / 1.1), 1e-9);
    presentation.phoneSizing().restoreDefaultSize();
    EXPECT_EQ(appearance.value().floatingScreenLength, std::nullopt);
    EXPECT_EQ(appearance.value().stagePhoneScale, stagePhoneScale);

    FloatingControlPanel& bar = floating->controlPanel();
    EXPECT_EQ(bar.cameraButton().toolTip(), "Show Camera");
    bar.cameraButton().click();
    EXPECT_TRUE(appearance.value().recordsWebcam);
    EXPECT_EQ(bar.cameraButton().toolTip(), "Hide Camera");
    EXPECT_TRUE(bar.cameraButton().isChecked());
    // The look changed elsewhere shows on the bar too.
    setLook([](Appearance& look) { look.alwaysOnTop = false; });
    EXPECT_FALSE(bar.onTopButton().isChecked());
    bar.onTopButton().click();
    EXPECT_TRUE(appearance.value().alwaysOnTop);

    bar.stopButton().click();
    EXPECT_EQ(presentation.mode.get(), PresentationMode::stage);
    EXPECT_EQ(presentation.floatingController(), nullptr);
    EXPECT_EQ(&presentation.phoneSizing(), static_cast<PhoneSizing*>(&presentation.stageSizer()));
}

TEST_F(PresentationControllerTests, TheFloatingSettingsOfferOnlySkinsOfThePhonesShape) {
    storeInspectorTab(settings, InspectorTab::look);
    FloatingSettingsPopover popover(presentation, appearance, frames, device, &settings);
    EXPECT_EQ(popover.size(), QSize(320, 460));
    ASSERT_NE(popover.form(), nullptr);
    auto* phone = childOfType<FloatingPhoneSection>(popover.form());
    ASSERT_NE(phone, nullptr);
    // No skins here: only the two kinds of drawn frame, and no divider.
    EXPECT_EQ(phone->frameChoices(), (std::vector<FrameSelection>{FrameSelection::automatic(), FrameSelection::generic()}));
    EXPECT_EQ(phone->framePicker()->count(), 2);
    phone->framePicker()->setCurrentIndex(1);
    emit phone->framePicker()->activated(1);
    EXPECT_EQ(appearance.value().frameSelection, FrameSelection::generic());
    // A drawn frame shows its style section.
    EXPECT_NE(childOfType<FrameStyleSection>(popover.form()), nullptr);

    popover.picker().segment(1)->click();
    EXPECT_EQ(storedInspectorTab(settings), InspectorTab::live);
}

TEST_F(PresentationControllerTests, ZoomCommandsCompareTheTargetZoomWithOne) {
    setLook([](Appearance& look) { look.zoomDepth = 2.5; });
    presentation.perform(StageCommand::simple(Kind::zoomOut));
    EXPECT_EQ(targetZoom(), 1);
    presentation.perform(StageCommand::simple(Kind::toggleZoom));  // exactly 1 zooms in
    EXPECT_EQ(targetZoom(), 2.5);
    setLook([](Appearance& look) { look.zoomDepth = 3; });
    presentation.perform(StageCommand::simple(Kind::zoomIn));  // already zoomed
    EXPECT_EQ(targetZoom(), 2.5);
    presentation.perform(StageCommand::simple(Kind::zoomOut));
    EXPECT_EQ(targetZoom(), 1);
}

TEST_F(PresentationControllerTests, PhoneCommandsNotifyOnEveryToggleButShowAndHideOnlyOnChange) {
    int heard = 0;
    const Connection watch = presentation.isPhonePresent.observe([&](bool) { ++heard; });
    presentation.perform(StageCommand::simple(Kind::showPhone));
    EXPECT_EQ(heard, 0);
    presentation.perform(StageCommand::simple(Kind::hidePhone));
    EXPECT_FALSE(presentation.isPhonePresent.get());
    presentation.perform(StageCommand::simple(Kind::togglePhone));
    presentation.perform(StageCommand::simple(Kind::togglePhone));
    EXPECT_FALSE(presentation.isPhonePresent.get());
    EXPECT_EQ(heard, 3);
}

TEST_F(PresentationControllerTests, WhileFloatingOnlyCuesAndSavedShotsAct) {
    setLook([](Appearance& look) { look.shots[0] = Shot{2, {0.5, 0.5}, {}, 0.8}; });
    presentation.mode = PresentationMode::floating;
    for (const StageCommand command : {StageCommand::simple(Kind::toggleZoom), StageCommand::shot(1),
                                       StageCommand::simple(Kind::hidePhone),
                                       StageCommand::simple(Kind::toggleRecording)})
        presentation.perform(command);
    presentation.zoomKey(true, false);
    EXPECT_EQ(targetZoom(), 1);
    EXPECT_TRUE(presentation.isPhonePresent.get());
    EXPECT_EQ(presentation.recorder().state().kind, StageRecorder::State::Kind::idle);

    presentation.saveShot();
    EXPECT_EQ(presentation.activeShot.get(), 2);
}

TEST_F(PresentationControllerTests, AShotSpringsTheCameraInsideTheStageAndMovesThePhone) {
    setLook([](Appearance& look) {
        look.shots[0] = Shot{2, {0.1, 0.9}, {0.1, -0.2}, 0.7};
        look.shots[1] = Shot{0.8, {0.1, 0.9}, {0, 0}, 0.9};
    });
    presentation.isPhonePresent = false;
    presentation.goToShot(1);
    EXPECT_EQ(presentation.stageCamera().camera.get().focus, (Point{0.25, 0.75}));
    EXPECT_EQ(targetZoom(), 2);
    EXPECT_TRUE(presentation.stageCamera().isLocked);
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0.1, -0.2}));
    EXPECT_EQ(appearance.value().stagePhoneScale, 0.7);
    EXPECT_TRUE(presentation.isPhonePresent.get());
    EXPECT_EQ(presentation.activeShot.get(), 1);

    presentation.goToShot(2);
    EXPECT_EQ(presentation.stageCamera().camera.get().focus, (Point{0.5, 0.5}));
    EXPECT_EQ(targetZoom(), 1);
    EXPECT_FALSE(presentation.stageCamera().isLocked);

    for (const int empty : {0, 3, 10})
        presentation.goToShot(empty);
    EXPECT_EQ(presentation.activeShot.get(), 2);
}

TEST_F(PresentationControllerTests, SavingShotsFillsTheFirstEmptySlotOnceAndStopsWhenAllAreFull) {
    presentation.saveShot();
    presentation.saveShot();  // the same view again
    EXPECT_TRUE(appearance.value().shots[0]);
    EXPECT_FALSE(appearance.value().shots[1]);

    presentation.updateShot(5);  // an empty slot
    EXPECT_EQ(appearance.value().shots[4], presentation.currentShot());
    EXPECT_EQ(presentation.activeShot.get(), 5);

    setLook([](Appearance& look) {
        for (int i = 0; i < Appearance::kShotSlots; ++i)
            look.shots[static_cast<size_t>(i)] = Shot{1.5 + i, {0.5, 0.5}, {}, 0.8};
    });
    const auto full = appearance.value().shots;
    presentation.saveShot();
    EXPECT_EQ(appearance.value().shots, full);
}

TEST_F(PresentationControllerTests, StandardShotsKeepTheSlotsAfterThemAndClearTheActiveShot) {
    const Shot kept{3, {0.4, 0.4}, {}, 0.6};
    setLook([&](Appearance& look) { look.shots[8] = kept; });
    presentation.activeShot = 9;
    presentation.useStandardShots();
    EXPECT_TRUE(appearance.value().shots[0]);
    EXPECT_EQ(appearance.value().shots[8], kept);
    EXPECT_FALSE(presentation.activeShot.get());
}

TEST_F(PresentationControllerTests, PhoneSizeStaysInItsRange) {
    struct Case {
        double from;
        std::function<void(PresentationController&)> act;
        double expected;
    };
    const std::vector<Case> cases{
        {0.93, [](auto& p) { p.stageSizer().makeBigger(); }, 0.95},
        {0.95, [](auto& p) { p.stageSizer().makeBigger(); }, 0.95},
        {0.52, [](auto& p) { p.stageSizer().makeSmaller(); }, 0.5},
        {0.9, [](auto& p) { p.scalePhone(1.1); }, 0.95},
        {0.6, [](auto& p) { p.scalePhone(0.5); }, 0.5},
        {0.6, [](auto& p) { p.stageSizer().setScale(std::nan("")); }, 0.86},
    };
    for (const Case& c : cases) {
        setLook([&](Appearance& look) { look.stagePhoneScale = c.from; });
        c.act(presentation);
        EXPECT_NEAR(appearance.value().stagePhoneScale, c.expected, 1e-9) << c.from;
    }
    setLook([](Appearance& look) { look.stagePhoneOffset = {0.2, 0.1}; });
    presentation.stageSizer().restoreDefaultSize();
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0, 0}));
    EXPECT_EQ(appearance.value().stagePhoneScale, 0.86);
}

TEST_F(PresentationControllerTests, TypingNeedsAStreamingPhoneAndEndsItselfWhenThePhoneGoes) {
    presentation.toggleTyping();
    EXPECT_FALSE(presentation.isTypingOnPhone.get());

    presentation.isTypingOnPhone = true;  // on while the phone was still streaming
    EXPECT_FALSE(presentation.isTypingActive());
    EXPECT_FALSE(presentation.isTypingOnPhone.get());
    EXPECT_FALSE(presentation.handleEscape());

    presentation.isTypingOnPhone = true;
    presentation.sendTypedKey(PhoneKeyInput{PhoneKeyInput::Stop{}});
    EXPECT_FALSE(presentation.isTypingOnPhone.get());
}

TEST_F(PresentationControllerTests, OnlyTheActiveWayToPresentIsAvailableAndFloatingWaitsForAnIdleRecorder) {
    EXPECT_FALSE(presentation.activeTarget());
    for (const PresentationTarget target :
         {PresentationTarget::shareOnCall, PresentationTarget::fullScreen, PresentationTarget::floatPhone})
        EXPECT_TRUE(presentation.isAvailable(target));
    EXPECT_FALSE(presentation.isBusy());

    presentation.isPresentingInWindow = true;
    presentation.isFullScreen = true;  // entered by the window's own button meanwhile
    EXPECT_EQ(presentation.activeTarget(), PresentationTarget::shareOnCall);
    EXPECT_TRUE(presentation.isAvailable(PresentationTarget::shareOnCall));
    EXPECT_FALSE(presentation.isAvailable(PresentationTarget::fullScreen));
    EXPECT_TRUE(presentation.isBusy());
}

TEST_F(PresentationControllerTests, ThePresentationWindowShowsTheStageForOutputAndReturnsToTheStageWhenClosed) {
    apptest::ensureApplication();
    presentation.presentInWindow();
    ASSERT_NE(presentation.presentationWindow(), nullptr);
    EXPECT_TRUE(presentation.isPresentingInWindow.get());
    EXPECT_EQ(events, (std::vector<std::string>{"presentation_started mode=window"}));
    const auto* canvas = childOfType<PresentationCanvasView>(presentation.presentationWindow());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(presentation.presentationWindow()->windowTitle(), "Mirovan Presentation");

    presentation.presentInWindow();  // closes it
    EXPECT_EQ(presentation.presentationWindow(), nullptr);
    EXPECT_FALSE(presentation.isPresentingInWindow.get());

    presentation.isFullScreen = true;
    presentation.presentInWindow();
    EXPECT_EQ(presentation.presentationWindow(), nullptr);
}

TEST_F(PresentationControllerTests, AClosedPresentationWindowGoesWithItsControllerBeforeQtDeletesIt) {
    // On quitting, the presentation window can close just before the stage window goes: the closed
    // window's stage must not outlive the phone it shows.
    auto controller = std::make_unique<PresentationController>(services());
    controller->presentInWindow();
    QPointer<PresentationWindow> window = controller->presentationWindow();
    ASSERT_FALSE(window.isNull());
    controller->presentInWindow();  // closes it; Qt deletes it later
    ASSERT_FALSE(window.isNull());

    controller.reset();
    EXPECT_TRUE(window.isNull());
}

TEST_F(PresentationControllerTests, FullScreenClosesThePresentationWindowAndRestoresTheInspectorAsItWas) {
    apptest::ensureApplication();
    QWidget stage;
    stage.show();
    presentation.attachStageWindow(&stage);
    presentation.presentInWindow();
    presentation.isInspectorPresented = false;

    presentation.toggleFullScreen();
    EXPECT_FALSE(presentation.isPresentingInWindow.get());
    EXPECT_TRUE(presentation.isFullScreen.get());
    EXPECT_FALSE(presentation.isInspectorPresented.get());
    EXPECT_EQ(events.back(), "presentation_started mode=fullscreen");

    presentation.isInspectorPresented = true;
    presentation.toggleFullScreen();
    EXPECT_FALSE(presentation.isFullScreen.get());
    EXPECT_FALSE(presentation.isInspectorPresented.get());
}

}  // namespace
}  // namespace mirovan
