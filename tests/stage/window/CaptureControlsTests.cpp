#include "stage/window/CaptureControls.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include "fakes/TemporaryHome.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "stage/canvas/StageCanvasFixture.h"

namespace mirovan {
namespace {

class CaptureControlsTests : public presentingtest::PresentationFixture {
protected:
    StageModel stage{services()};
    // Answers the presenting operations the buttons start.
    PresentationController presentation{stage};
};

TEST_F(CaptureControlsTests, AStoredModeThatIsNoModeReadsAsRecordAndAChoiceIsStored) {
    for (const char* stored : {"", "teleport", "Record"}) {
        settings.setString(kCaptureModeKey, stored);
        EXPECT_EQ(storedCaptureMode(settings), CaptureMode::record) << stored;
    }
    CaptureControls controls(stage, settings);
    controls.modeButton(CaptureMode::shareOnCall).click();
    EXPECT_EQ(settings.stringValue(kCaptureModeKey), "shareOnCall");
    EXPECT_EQ(CaptureControls(stage, settings).mode(), CaptureMode::shareOnCall);
}

TEST_F(CaptureControlsTests, TheBigButtonFollowsTheModeAndStopsWhatItStarted) {
    CaptureControls controls(stage, settings);
    const std::vector<std::pair<CaptureMode, QString>> titles{
        {CaptureMode::record, "Record"}, {CaptureMode::fullScreen, "Present"}, {CaptureMode::shareOnCall, "Open Window"}};
    const int width = controls.actionButton().minimumWidth();
    for (const auto& [mode, title] : titles) {
        controls.setMode(mode);
        EXPECT_EQ(controls.actionButton().text(), title);
        EXPECT_EQ(controls.actionButton().toolTip(), captureModeHelp(mode));
        EXPECT_EQ(controls.actionButton().minimumWidth(), width);
    }
    EXPECT_EQ(captureModeHelp(CaptureMode::shareOnCall),
              "A clean window to pick when sharing in Zoom, Meet or Teams. Nothing is saved");

    controls.actionButton().click();
    EXPECT_TRUE(stage.isPresentingInWindow.get());
    EXPECT_EQ(controls.actionButton().text(), "Stop");
    EXPECT_FALSE(controls.modeButton(CaptureMode::record).isEnabled());
    EXPECT_EQ(controls.actionButton().toolTip(),
              "Stop sharing. Pick the \u201CMirovan Presentation\u201D window when you share your screen");
    controls.actionButton().click();
    EXPECT_FALSE(stage.isPresentingInWindow.get());
    EXPECT_EQ(controls.actionButton().text(), "Open Window");
}

TEST_F(CaptureControlsTests, ACountdownShowsTheRecordingFaceAndCancelStopsIt) {
    apptest::TemporaryHome home;
    VideoFrameHub hub{[] { return 0.0; }};
    const auto canvas = test::recordableStage(stage, executor, hub);
    appearance.update([](Appearance& look) { look.recordingCountdown = true; });
    CaptureControls controls(stage, settings);
    controls.show();
    controls.setMode(CaptureMode::record);
    EXPECT_TRUE(controls.modeButton(CaptureMode::record).isVisible());

    controls.actionButton().click();
    ASSERT_TRUE(executor.runUntil(
        [&] { return stage.recorder().state().kind == StageRecorder::State::Kind::countingDown; }));
    EXPECT_EQ(controls.actionButton().text(), "Cancel");
    EXPECT_FALSE(controls.modeButton(CaptureMode::record).isVisible());
    EXPECT_TRUE(controls.discardButton().isVisible());
    controls.actionButton().click();
    ASSERT_TRUE(executor.runUntil([&] { return !stage.recorder().isBusy(); }));
    EXPECT_EQ(stage.recorder().state().kind, StageRecorder::State::Kind::idle);
    EXPECT_FALSE(stage.recorder().lastClip.get());
    EXPECT_EQ(controls.actionButton().text(), "Record");
}

}  // namespace
}  // namespace mirovan
