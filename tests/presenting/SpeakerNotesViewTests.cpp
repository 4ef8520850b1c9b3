#include "presenting/SpeakerNotesView.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>

#include "fakes/TestApplication.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "services/ApplicationEvents.h"

namespace mirovan {
namespace {

// Counts the writes of the settings file.
struct CountingSettings : InMemorySettingsStore {
    int writes = 0;
    void setValue(std::string_view key, const SettingValue& value) override {
        ++writes;
        InMemorySettingsStore::setValue(key, value);
    }
};

class SpeakerNotesViewTest : public ::testing::Test {
protected:
    SpeakerNotesViewTest() { apptest::ensureApplication(); }

    // Widgets need the application before any member is made.
    bool applicationMade = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    CountingSettings settings;
};

TEST_F(SpeakerNotesViewTest, KeystrokesWriteTheSettingsOnceASecondAfterTheLastAndAtQuit) {
    SpeakerNotesView view(settings, executor);
    for (const char* typed : {"H", "He", "Hel", "Hello"}) {
        view.editor().setPlainText(typed);
        executor.advance(Seconds(0.5));
    }
    EXPECT_EQ(settings.writes, 0);
    executor.advance(Seconds(0.5));
    EXPECT_EQ(settings.stringValue(SpeakerNotesView::kTextKey), "Hello");
    const int afterFirstSave = settings.writes;

    view.editor().setPlainText("Hello there");
    view.speedSlider().setValue(90);
    applicationWillTerminate().notify();
    EXPECT_EQ(settings.stringValue(SpeakerNotesView::kTextKey), "Hello there");
    EXPECT_EQ(settings.doubleValue(SpeakerNotesView::kSpeedKey, 0), 90);
    EXPECT_EQ(settings.writes, 2 * afterFirstSave);
}

TEST_F(SpeakerNotesViewTest, ThePromptScrollsAtItsSpeedAndWriteModeStopsIt) {
    settings.setString(SpeakerNotesView::kTextKey, " \n ");
    SpeakerNotesView view(settings, executor);
    EXPECT_EQ(view.sizeSlider().value(), 28);
    view.setPrompting(true);
    EXPECT_EQ(view.promptText().text(), " \n ");  // blank notes are still notes
    EXPECT_EQ(view.promptText().font().pointSize(), 28);

    view.toggleScrolling();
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
    EXPECT_NEAR(view.offset(), 2, 1e-9);
}

TEST_F(SpeakerNotesViewTest, ThePromptMovesItsSpeedInPointsEveryRealSecond) {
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
    const double seconds = clock.elapsed() / 1000.0;
    // 40 points a second at the default speed, to a tick either way; 16 ms steps would
    // make it 41.7.
    EXPECT_NEAR(view.offset() / seconds, 40, 0.8) << view.offset() << " in " << seconds << " s";
}

TEST_F(SpeakerNotesViewTest, EmptyNotesPromptForNotes) {
    SpeakerNotesView view(settings, executor);
    view.setPrompting(true);
    EXPECT_EQ(view.promptText().text(), "Write your notes first.");
}

}  // namespace
}  // namespace mirovan
