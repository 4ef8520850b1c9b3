/*
 * Tests the speaker notes from saving to scrolling. Saving is timed by a manual executor and
 * counted by a settings store that tallies its writes; scrolling is stepped by hand for exact
 * offsets, then run once against real time. The ticker behind steady stepping is tested alone with
 * a clock the test sets.
 */
#include "presenting/SpeakerNotesController.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>

#include "fakes/TestApplication.h"
#include "services/ApplicationEvents.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "presenting/SteadyTicker.h"

namespace mirovan {
namespace {

// Counts the writes of the settings file.
struct CountingSettings : InMemorySettingsStore {
    int writes = 0;
    // Counts, then stores through the base, so the tests can read back what was written.
    void setValue(std::string_view key, const SettingValue& value) override {
        ++writes;
        InMemorySettingsStore::setValue(key, value);
    }
};

class SpeakerNotesTests : public ::testing::Test {
protected:
    SpeakerNotesTests() { apptest::ensureApplication(); }

    // Widgets need the application before any member is made.
    bool applicationMade = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    CountingSettings settings;
};

TEST_F(SpeakerNotesTests, KeystrokesWriteTheSettingsOnceASecondAfterTheLastAndAtQuit) {
    SpeakerNotesView view(settings, executor);
    // Each change restarts the one-second delay. After the loop only half a second has passed
    // since "Hello", so nothing is written yet; the next half second completes it.
    for (const char* typed : {"H", "He", "Hel", "Hello"}) {
        view.editor().setPlainText(typed);
        executor.advance(Seconds(0.5));
    }
    EXPECT_EQ(settings.writes, 0);
    executor.advance(Seconds(0.5));
    EXPECT_EQ(settings.stringValue(SpeakerNotesView::kTextKey), "Hello");
    // One save may write several keys, so its count becomes the unit for the check after quitting.
    const int afterFirstSave = settings.writes;

    view.editor().setPlainText("Hello there");
    view.speedSlider().setValue(90);
    // The clock is not advanced after the two changes, so only the quit notice can have saved
    // them. Twice the first count means both went out in a single save.
    applicationWillTerminate().notify();
    EXPECT_EQ(settings.stringValue(SpeakerNotesView::kTextKey), "Hello there");
    EXPECT_EQ(settings.doubleValue(SpeakerNotesView::kSpeedKey, 0), 90);
    EXPECT_EQ(settings.writes, 2 * afterFirstSave);
}

TEST_F(SpeakerNotesTests, ThePromptScrollsAtItsSpeedAndWriteModeStopsIt) {
    // Stored before the view is made, which reads its text from the settings.
    settings.setString(SpeakerNotesView::kTextKey, " \n ");
    SpeakerNotesView view(settings, executor);
    EXPECT_EQ(view.sizeSlider().value(), 28);
    view.setPrompting(true);
    EXPECT_EQ(view.promptText().text(), " \n ");  // blank notes are still notes
    EXPECT_EQ(view.promptText().font().pointSize(), 28);

    view.toggleScrolling();
    // Each step moves a sixtieth of the speed: 60 steps at 40 make 40 points, and one more at 120
    // adds 2. The tolerance only absorbs floating-point rounding.
    for (int tick = 0; tick < 60; ++tick)
        view.scrollStep();
    EXPECT_NEAR(view.offset(), 40, 1e-9);  // the default speed, points a second
    view.speedSlider().setValue(120);
    view.scrollStep();
    EXPECT_NEAR(view.offset(), 42, 1e-9);

    view.resetScroll();
    EXPECT_EQ(view.offset(), 0);
    EXPECT_TRUE(view.isScrolling());
    view.scrollStep();
    view.setPrompting(false);
    EXPECT_FALSE(view.isScrolling());
    view.setPrompting(true);
    EXPECT_FALSE(view.isScrolling());
    // The single step taken after the reset, 120 / 60 = 2 points, outlives the change to writing
    // and back.
    EXPECT_NEAR(view.offset(), 2, 1e-9);
}

// A 16 ms timer wakes 62.5 times a second; the teleprompter still steps 60 times, as
// many as its clock has reached, and a stall is not made up in one rush.
TEST(SteadyTicker, StepsSixtyTimesASecondWhateverTheTimersGrain) {
    apptest::ensureApplication();
    int64_t now = 0;
    int ticks = 0;
    SteadyTicker ticker(60, [&] { ++ticks; }, [&] { return now; });
    ticker.start();
    // 125 calls, the last at exactly 2000 ms, by which 120 ticks are due.
    for (now = 16; now <= 2000; now += 16)
        ticker.catchUp();
    EXPECT_EQ(ticks, 2000 * 60 / 1000);
    // More than five seconds without a call would owe some 300 ticks; a single catch-up runs no
    // more than the cap.
    now += 5000;
    ticker.catchUp();
    EXPECT_EQ(ticks, 2000 * 60 / 1000 + SteadyTicker::kMostTicksAtOnce);
    // Started again, it counts from then.
    const int before = ticks;
    ticker.start();
    // 496 ms are 29.76 ticks, and only the 29 whole ones have run.
    for (const int64_t start = now; now <= start + 496; now += 16)
        ticker.catchUp();
    EXPECT_EQ(ticks - before, 496 * 60 / 1000);
}

TEST_F(SpeakerNotesTests, ThePromptMovesItsSpeedInPointsEveryRealSecond) {
    settings.setString(SpeakerNotesView::kTextKey, std::string(4000, 'x'));
    SpeakerNotesView view(settings, executor);
    view.resize(400, 300);
    view.show();
    QElapsedTimer clock;
    view.setPrompting(true);
    clock.start();
    view.toggleScrolling();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // Read after the loop, so any overrun past 1500 ms counts as scrolling time too. The 0.8
    // allowed is about 1.2 points over the run, under two ticks of 2/3 point.
    const double seconds = clock.elapsed() / 1000.0;
    // 40 points a second at the default speed, to a tick either way; 16 ms steps would
    // make it 41.7.
    EXPECT_NEAR(view.offset() / seconds, 40, 0.8) << view.offset() << " in " << seconds << " s";
}

TEST_F(SpeakerNotesTests, EmptyNotesPromptForNotes) {
    SpeakerNotesView view(settings, executor);
    // Only text with no characters at all gets this hint; the blank notes in the scrolling test
    // are shown as they are.
    view.setPrompting(true);
    EXPECT_EQ(view.promptText().text(), "Write your notes first.");
}

TEST_F(SpeakerNotesTests, ThePanelIsMadeOnceAndTogglesWithItsNotesKept) {
    SpeakerNotesController notes(settings, executor);
    EXPECT_EQ(notes.panel(), nullptr);
    notes.toggle();
    ASSERT_NE(notes.panel(), nullptr);
    QWidget* panel = notes.panel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Speaker Notes");
    notes.view()->editor().setPlainText("kept");
    notes.toggle();
    EXPECT_FALSE(panel->isVisible());
    notes.toggle();
    EXPECT_EQ(notes.panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(notes.view()->editor().toPlainText(), "kept");
}

}  // namespace
}  // namespace mirovan
