#include "presenting/SpeakerNotesView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>

#include "fakes/TestApplication.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "presenting/SteadyTicker.h"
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
    view.setPrompting(true);
    // The speed is judged between the first and the last step, each seen within a few
    // milliseconds of when it ran. On a busy machine the event loop can stall: a stall
    // longer than the ticks the ticker catches up drops ticks on purpose, and such a run
    // is run again.
    constexpr qint64 kSeenWithin = 20;
    constexpr qint64 kDropsTicks = 1000 * SteadyTicker::kMostTicksAtOnce / 60;
    for (int attempt = 0; attempt < 3; ++attempt) {
        view.toggleScrolling();
        QElapsedTimer clock;
        clock.start();
        struct Step {
            double seconds;
            double offset;
            qint64 seenWithin;
        };
        std::optional<Step> first;
        Step last{};
        qint64 previous = 0;
        qint64 longestWait = 0;
        double offset = view.offset();
        while (clock.elapsed() < 1500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            const qint64 now = clock.elapsed();
            const qint64 waited = now - std::exchange(previous, now);
            longestWait = std::max(longestWait, waited);
            if (view.offset() != offset) {
                offset = view.offset();
                last = {now / 1000.0, offset, waited};
                if (!first)
                    first = last;
            }
        }
        view.toggleScrolling();
        if (!first || longestWait >= kDropsTicks || first->seenWithin > kSeenWithin || last.seenWithin > kSeenWithin)
            continue;
        // 40 points a second at the default speed, to a tick either way; 16 ms steps would
        // make it 41.7.
        const double seconds = last.seconds - first->seconds;
        const double points = last.offset - first->offset;
        EXPECT_NEAR(points / seconds, 40, 0.8) << points << " in " << seconds << " s";
        return;
    }
    GTEST_SKIP() << "the event loop stalled in every run; the speed cannot be judged";
}

TEST_F(SpeakerNotesViewTest, EmptyNotesPromptForNotes) {
    SpeakerNotesView view(settings, executor);
    view.setPrompting(true);
    EXPECT_EQ(view.promptText().text(), "Write your notes first.");
}

}  // namespace
}  // namespace mirovan
