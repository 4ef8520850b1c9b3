/*
 * Checks that the capture controls, the stage and the stored settings stay in step: clicks and
 * recorder states go in, and texts, tool tips, visibility and drawn pixels come out. The fixture
 * holds one stage and the controller that carries out what the buttons start, and each test builds
 * its own controls over that stage and the fixture's settings. A recorder state is either reached
 * by a click and waited for on the executor, or written straight into the recorder to reach a face
 * of the controls without a real recording.
 */
#include "stage/window/CaptureControls.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "fakes/TemporaryHome.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "stage/canvas/StageCanvasFixture.h"
#include "stage/window/CaptureActionButton.h"
#include "stage/window/CaptureModePicker.h"
#include "stage/window/RecordingIndicator.h"
#include "stage/window/RecordingTimer.h"
#include "ui/GlassControlBar.h"

namespace mirovan {
namespace {

// The controller is built from the stage, so the stage has to be declared first; it is then also
// destroyed last.
class CaptureControlsTests : public presentingtest::PresentationFixture {
protected:
    StageModel stage{services()};
    // Answers the presenting operations the buttons start.
    PresentationController presentation{stage};
};

TEST_F(CaptureControlsTests, AStoredModeThatIsNoModeReadsAsRecordAndAChoiceIsStored) {
    // Each of these must read as a usable mode instead of failing. The stored text goes into the
    // message, as all three share one expectation.
    for (const char* stored : {"", "teleport", "Record"}) {
        settings.setString(kCaptureModeKey, stored);
        EXPECT_EQ(storedCaptureMode(settings), CaptureMode::record) << stored;
    }
    CaptureControls controls(stage, settings);
    controls.modeButton(CaptureMode::shareOnCall).click();
    EXPECT_EQ(settings.stringValue(kCaptureModeKey), "shareOnCall");
    // A fresh instance over the same settings takes up the mode, so the choice was really written
    // and not just kept in the first instance.
    EXPECT_EQ(CaptureControls(stage, settings).mode(), CaptureMode::shareOnCall);
}

TEST_F(CaptureControlsTests, TheBigButtonFollowsTheModeAndStopsWhatItStarted) {
    CaptureControls controls(stage, settings);
    const std::vector<std::pair<CaptureMode, QString>> titles{
        {CaptureMode::record, "Record"}, {CaptureMode::fullScreen, "Present"}, {CaptureMode::shareOnCall, "Open Window"}};
    // Read before any mode is set. The minimum has to stay the same for each title, or the button
    // would change size as the mode changes.
    const int width = controls.actionButton().minimumWidth();
    for (const auto& [mode, title] : titles) {
        controls.setMode(mode);
        EXPECT_EQ(controls.actionButton().text(), title);
        EXPECT_EQ(controls.actionButton().toolTip(), captureModeHelp(mode));
        EXPECT_EQ(controls.actionButton().minimumWidth(), width);
    }
    EXPECT_EQ(captureModeHelp(CaptureMode::shareOnCall),
              "A clean window to pick when sharing in Zoom, Meet or Teams. Nothing is saved");

    // The loop ended on shareOnCall, so this click opens the window to share. Another order of the
    // titles would start something else here.
    controls.actionButton().click();
    EXPECT_TRUE(stage.isPresentingInWindow.get());
    EXPECT_EQ(controls.actionButton().text(), "Stop");
    // The mode is locked while the window is presented, so the button's next click can only stop
    // what it started.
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
    // The countdown gives a stretch between the click and the recording in which the button
    // cancels, so it must be on before the click.
    appearance.update([](Appearance& look) { look.recordingCountdown = true; });
    CaptureControls controls(stage, settings);
    // isVisible is true only when the parents are shown too, so without this the visibility checks
    // below would fail or prove nothing.
    controls.show();
    controls.setMode(CaptureMode::record);
    EXPECT_TRUE(controls.modeButton(CaptureMode::record).isVisible());

    controls.actionButton().click();
    // The click only sets the work going; the state changes as the executor runs its tasks.
    ASSERT_TRUE(executor.runUntil(
        [&] { return stage.recorder().state().kind == StageRecorder::State::Kind::countingDown; }));
    EXPECT_EQ(controls.actionButton().text(), "Cancel");
    EXPECT_FALSE(controls.modeButton(CaptureMode::record).isVisible());
    EXPECT_TRUE(controls.discardButton().isVisible());
    controls.actionButton().click();
    ASSERT_TRUE(executor.runUntil([&] { return !stage.recorder().isBusy(); }));
    EXPECT_EQ(stage.recorder().state().kind, StageRecorder::State::Kind::idle);
    // No clip is what tells a cancelled countdown from a recording that was stopped and kept.
    EXPECT_FALSE(stage.recorder().lastClip.get());
    EXPECT_EQ(controls.actionButton().text(), "Record");
}

// How many pixels of a button's symbol are drawn: those that stand out from the colour
// of its corner.
int inkOf(const QWidget& button) {
    // grab is not a const member of QWidget, hence the cast. It draws the widget into a pixmap, so
    // windows lying over the button do not matter.
    const QImage drawn = const_cast<QWidget&>(button).grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor corner = drawn.pixelColor(drawn.width() / 2, 1);
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor at = drawn.pixelColor(x, y);
            // The comparison adds 0 or 1. Against a ground of lightness 230, a pixel at 169 counts
            // and one at 170 does not, which leaves out faint shading.
            ink += std::abs(at.lightness() - corner.lightness()) > 60;
        }
    return ink;
}

TEST_F(CaptureControlsTests, EveryButtonDrawsItsSymbolAndTheRecordingDotSitsBesideTheTime) {
    CaptureControls controls(stage, settings);
    controls.show();
    // More than 4 pixels is a low bar: it tells a drawn symbol from a missing one and says nothing
    // of its shape.
    for (const CaptureMode mode : kCaptureModes)
        EXPECT_GT(inkOf(controls.modeButton(mode)), 4) << captureModeTitle(mode).toStdString();
    EXPECT_GT(inkOf(controls.actionButton()), 4);
    EXPECT_EQ(controls.actionButton().systemImage(), "circle.fill");

    using Kind = StageRecorder::State::Kind;
    // Started now with nothing recorded before, so the time below still reads 00:00.
    stage.recorder().stateChanges() = StageRecorder::State{Kind::recording, 0, Date::now(), 0};
    EXPECT_TRUE(controls.timer().isVisible());
    for (const ControlBarButton* button : {&controls.pauseButton(), &controls.flagButton(), &controls.discardButton()})
        EXPECT_GT(inkOf(*button), 4) << button->toolTip().toStdString();
    EXPECT_EQ(controls.pauseButton().toolTip(), "Pause");

    // The red dot comes first, then the time, both in the recording face.
    RecordingIndicator& dot = controls.timer().indicator();
    ASSERT_TRUE(dot.isVisible());
    EXPECT_EQ(dot.glyph(), RecordingIndicator::Glyph::recording);
    const QLabel* time = nullptr;
    for (const QLabel* label : controls.timer().findChildren<QLabel*>())
        time = label;
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), "00:00");
    // geometry is relative to the parent, so this comparison needs the dot and the label to share
    // one.
    EXPECT_LE(dot.geometry().right(), time->geometry().left());
    const QImage drawn = dot.grab().toImage();
    const QColor centre = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    // White or grey would have a high red as well; the low green is what makes it the red dot.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 120);

    // A paused recording has no start time and shows the seconds gathered so far: 65 is 1 minute
    // and 5 seconds, hence 01:05.
    stage.recorder().stateChanges() = StageRecorder::State{Kind::paused, 0, {}, 65};
    EXPECT_EQ(controls.pauseButton().toolTip(), "Resume");
    EXPECT_EQ(controls.pauseButton().drawnSymbol(), "play");
    EXPECT_GT(inkOf(controls.pauseButton()), 4);
    EXPECT_EQ(dot.glyph(), RecordingIndicator::Glyph::paused);
    EXPECT_EQ(controls.timer().text(), "01:05");
    stage.recorder().stateChanges() = StageRecorder::State{};
}

}  // namespace
}  // namespace mirovan
