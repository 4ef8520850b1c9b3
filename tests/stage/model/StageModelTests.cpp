/*
 * Drives StageModel directly, without widgets, on the services that StageParts assembles: no phone
 * streams, the look is not saved, and work waits on a manual executor. Commands go in through
 * perform or the model's own methods, and the results are read from the camera's target, the
 * shared look and observed values such as the active shot. Exports are taken up at once but only
 * finish when a test lets the executor run.
 */
#include "stage/model/StageModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "device/android/PhoneKeyInput.h"
#include "media/project/MedialessBundle.h"
#include "platform/TemporaryFolder.h"
#include "stage/model/StageParts.h"

namespace mirovan {
namespace {

using Kind = StageCommand::Kind;

// StageParts is a base, so the parts handed out by services() exist before the stage member is
// built and are destroyed after it.
class StageModelTests : public ::testing::Test, public stagetest::StageParts {
protected:
    void setLook(const std::function<void(Appearance&)>& change) { appearance.update(change); }
    // Reads where the camera is heading, not where its spring has got to, so no frames have to
    // pass before a check.
    double targetZoom() { return stage.stageCamera().camera.get().zoom; }

    StageModel stage{services()};
};

TEST_F(StageModelTests, IsRefusedWithoutAnExportFinishedHandlerOrDisplayLinks) {
    StageModel::Services missing = services();
    missing.onExportFinished = nullptr;
    EXPECT_THROW(StageModel{missing}, std::invalid_argument);
    // Starts from a fresh, complete set, so the missing display link is the only possible reason
    // for the second refusal.
    StageModel::Services noLinks = services();
    noLinks.displayLink = nullptr;
    EXPECT_THROW(StageModel{noLinks}, std::invalid_argument);
}

TEST_F(StageModelTests, ARecordingSilencesThePhoneOnlyWhenTheLookSaysSo) {
    for (const bool silences : {true, false}) {
        setLook([silences](Appearance& look) { look.silencesNotificationsWhileRecording = silences; });
        stage.recordingActiveChanged(true);
        // The second round, with the setting off, must stay loud even during the recording.
        EXPECT_EQ(device.isQuiet(), silences) << silences;
        stage.recordingActiveChanged(false);
        EXPECT_FALSE(device.isQuiet()) << silences;
    }
}

TEST_F(StageModelTests, ExportsEndInTheHandlerItWasHanded) {
    // Calls the exporter's callback directly, so the hand-over is checked without running an
    // export.
    stage.exporter().onFinish(ExportSummary{2160, true, false});
    EXPECT_EQ(exports, (std::vector<ExportSummary>{{2160, true, false}}));
}

TEST_F(StageModelTests, ExportingTheLastClipUsesTheLookOrAPresetThatTheLookThenKeeps) {
    using ExportKind = ProjectExporter::State::Kind;
    // Outlives the controller declared below, whose exporter writes to a folder inside it.
    testing::TemporaryFolder folder;
    StageModel::Services exporting = services();
    exporting.exporting.exportFolder = folder / "Exports";
    StageModel controller{exporting};
    // Differs from the master preset in frame rate, resolution and format, so the later comparison
    // shows that all three were replaced.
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
    // Having a last clip is what makes exportClip act from here on.
    controller.recorder().lastClip = RecordedClip{bundle.url(), 2};
    // A bundle without media fails, but only once the exporter has taken it up.
    controller.exportClip(std::nullopt);
    EXPECT_NE(controller.exporter().state().kind, ExportKind::idle);
    EXPECT_EQ(controller.exportSettings(), chosen);
    executor.runUntilIdle();
    EXPECT_FALSE(controller.exporter().state().isBusy());

    // The failed first export would leave a state other than idle, and the check after the next
    // call would then pass without a new export having started.
    controller.exporter().setState(ProjectExporter::State::idle());
    controller.exportClip(ExportPreset::master);
    EXPECT_NE(controller.exporter().state().kind, ExportKind::idle);
    // exportSettings reads the look, so the preset given for one export has become the setting for
    // later ones.
    EXPECT_EQ(controller.exportSettings(),
              (ExportSettings{RecordingFrameRate::sixty, RecordingResolution::p2160, RecordingFormat::hevc}));
    // Lets the pending export end while the controller and the folder still exist.
    executor.runUntilIdle();
}

TEST_F(StageModelTests, ZoomCommandsCompareTheTargetZoomWithOne) {
    setLook([](Appearance& look) { look.zoomDepth = 2.5; });
    stage.perform(StageCommand::simple(Kind::zoomOut));
    EXPECT_EQ(targetZoom(), 1);
    stage.perform(StageCommand::simple(Kind::toggleZoom));  // exactly 1 zooms in
    EXPECT_EQ(targetZoom(), 2.5);
    setLook([](Appearance& look) { look.zoomDepth = 3; });
    stage.perform(StageCommand::simple(Kind::zoomIn));  // already zoomed
    // Zooming in acts only from a target of 1, so the new depth of 3 is not applied to a camera
    // already at 2.5.
    EXPECT_EQ(targetZoom(), 2.5);
    stage.perform(StageCommand::simple(Kind::zoomOut));
    EXPECT_EQ(targetZoom(), 1);
}

TEST_F(StageModelTests, PhoneCommandsNotifyOnEveryToggleButShowAndHideOnlyOnChange) {
    int heard = 0;
    const Connection watch = stage.isPhonePresent.observe([&](bool) { ++heard; });
    stage.perform(StageCommand::simple(Kind::showPhone));
    // The phone is present at the start, so showing it changes nothing and nobody is told.
    EXPECT_EQ(heard, 0);
    stage.perform(StageCommand::simple(Kind::hidePhone));
    EXPECT_FALSE(stage.isPhonePresent.get());
    stage.perform(StageCommand::simple(Kind::togglePhone));
    stage.perform(StageCommand::simple(Kind::togglePhone));
    EXPECT_FALSE(stage.isPhonePresent.get());
    // One notification from hiding the phone and two from the toggles.
    EXPECT_EQ(heard, 3);
}

TEST_F(StageModelTests, WhileFloatingOnlyCuesAndSavedShotsAct) {
    // Slot 1 is filled so that the shot command below has somewhere to go; otherwise it would do
    // nothing in any mode.
    setLook([](Appearance& look) { look.shots[0] = Shot{2, {0.5, 0.5}, {}, 0.8}; });
    stage.mode = PresentationMode::floating;
    for (const StageCommand command : {StageCommand::simple(Kind::toggleZoom), StageCommand::shot(1),
                                       StageCommand::simple(Kind::hidePhone),
                                       StageCommand::simple(Kind::toggleRecording)})
        stage.perform(command);
    stage.zoomKey(true, false);
    // The shot would have given 2 and the toggle the zoom depth, so a target of 1 means neither
    // was carried out.
    EXPECT_EQ(targetZoom(), 1);
    EXPECT_TRUE(stage.isPhonePresent.get());
    EXPECT_EQ(stage.recorder().state().kind, StageRecorder::State::Kind::idle);

    stage.saveShot();
    // Saving still works while floating, and slot 2 is the first empty one.
    EXPECT_EQ(stage.activeShot.get(), 2);
}

TEST_F(StageModelTests, AShotSpringsTheCameraInsideTheStageAndMovesThePhone) {
    setLook([](Appearance& look) {
        look.shots[0] = Shot{2, {0.1, 0.9}, {0.1, -0.2}, 0.7};
        look.shots[1] = Shot{0.8, {0.1, 0.9}, {0, 0}, 0.9};
    });
    // Hidden first, to show that going to a shot also brings the phone back.
    stage.isPhonePresent = false;
    stage.goToShot(1);
    // At zoom 2 the view reaches 0.25 to each side of the focus, so 0.1 is raised to 0.25 and 0.9
    // lowered to 0.75.
    EXPECT_EQ(stage.stageCamera().camera.get().focus, (Point{0.25, 0.75}));
    EXPECT_EQ(targetZoom(), 2);
    EXPECT_TRUE(stage.stageCamera().isLocked);
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0.1, -0.2}));
    EXPECT_EQ(appearance.value().stagePhoneScale, 0.7);
    EXPECT_TRUE(stage.isPhonePresent.get());
    EXPECT_EQ(stage.activeShot.get(), 1);

    stage.goToShot(2);
    // The zoom of 0.8 is lifted to 1, where the view fills the stage and only the centre is a
    // possible focus.
    EXPECT_EQ(stage.stageCamera().camera.get().focus, (Point{0.5, 0.5}));
    EXPECT_EQ(targetZoom(), 1);
    EXPECT_FALSE(stage.stageCamera().isLocked);

    // Slots 0 and 10 are out of range and 3 is empty; the active shot stays as it was.
    for (const int empty : {0, 3, 10})
        stage.goToShot(empty);
    EXPECT_EQ(stage.activeShot.get(), 2);
}

TEST_F(StageModelTests, SavingShotsFillsTheFirstEmptySlotOnceAndStopsWhenAllAreFull) {
    stage.saveShot();
    stage.saveShot();  // the same view again
    EXPECT_TRUE(appearance.value().shots[0]);
    EXPECT_FALSE(appearance.value().shots[1]);

    stage.updateShot(5);  // an empty slot
    // Updating writes to the slot it is given, filled or not, whereas saving looks for the first
    // empty one.
    EXPECT_EQ(appearance.value().shots[4], stage.currentShot());
    EXPECT_EQ(stage.activeShot.get(), 5);

    // These zooms start at 1.5, so none equals the current view at zoom 1. The save is then
    // stopped by the lack of room and not by the rule against duplicates.
    setLook([](Appearance& look) {
        for (int i = 0; i < Appearance::kShotSlots; ++i)
            look.shots[static_cast<size_t>(i)] = Shot{1.5 + i, {0.5, 0.5}, {}, 0.8};
    });
    const auto full = appearance.value().shots;
    stage.saveShot();
    EXPECT_EQ(appearance.value().shots, full);
}

TEST_F(StageModelTests, StandardShotsKeepTheSlotsAfterThemAndClearTheActiveShot) {
    const Shot kept{3, {0.4, 0.4}, {}, 0.6};
    // Index 8 is slot 9, beyond the four slots that standard shots replace.
    setLook([&](Appearance& look) { look.shots[8] = kept; });
    stage.activeShot = 9;
    stage.useStandardShots();
    EXPECT_TRUE(appearance.value().shots[0]);
    EXPECT_EQ(appearance.value().shots[8], kept);
    EXPECT_FALSE(stage.activeShot.get());
}

TEST_F(StageModelTests, PhoneSizeStaysInItsRange) {
    struct Case {
        double from;
        std::function<void(StageModel&)> act;
        double expected;
    };
    // Scaling multiplies before it limits: 0.9 × 1.1 = 0.99 becomes 0.95, and 0.6 × 0.5 = 0.3
    // becomes 0.5. NaN has no nearest limit, so it gives the default of 0.86.
    const std::vector<Case> cases{
        {0.93, [](auto& p) { p.stageSizer().makeBigger(); }, 0.95},
        {0.95, [](auto& p) { p.stageSizer().makeBigger(); }, 0.95},
        {0.52, [](auto& p) { p.stageSizer().makeSmaller(); }, 0.5},
        {0.9, [](auto& p) { p.scalePhone(1.1); }, 0.95},
        {0.6, [](auto& p) { p.scalePhone(0.5); }, 0.5},
        {0.6, [](auto& p) { p.stageSizer().setScale(std::nan("")); }, 0.86},
    };
    for (const Case& c : cases) {
        // Sets the starting scale directly in the look, so no case depends on the one before it.
        setLook([&](Appearance& look) { look.stagePhoneScale = c.from; });
        c.act(stage);
        EXPECT_NEAR(appearance.value().stagePhoneScale, c.expected, 1e-9) << c.from;
    }
    setLook([](Appearance& look) { look.stagePhoneOffset = {0.2, 0.1}; });
    stage.stageSizer().restoreDefaultSize();
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0, 0}));
    EXPECT_EQ(appearance.value().stagePhoneScale, 0.86);
}

TEST_F(StageModelTests, TypingNeedsAStreamingPhoneAndEndsItselfWhenThePhoneGoes) {
    stage.toggleTyping();
    EXPECT_FALSE(stage.isTypingOnPhone.get());

    stage.isTypingOnPhone = true;  // on while the phone was still streaming
    EXPECT_FALSE(stage.isTypingActive());
    // Asking was enough to switch typing off: isTypingActive clears the flag when no phone is
    // streaming, so it is more than a plain read.
    EXPECT_FALSE(stage.isTypingOnPhone.get());
    // Typing has already ended, so Escape has nothing to stop and is reported as not handled.
    EXPECT_FALSE(stage.handleEscape());

    stage.isTypingOnPhone = true;
    // Sending a key is the other way to notice that the phone has gone, and it ends typing too.
    stage.sendTypedKey(PhoneKeyInput{PhoneKeyInput::Stop{}});
    EXPECT_FALSE(stage.isTypingOnPhone.get());
}

}  // namespace
}  // namespace mirovan
