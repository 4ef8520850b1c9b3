/*
 * Drives a LogcatView on top of a real LogcatModel and a device model built without ADB, checking
 * the placeholder, the row colours and the scrolling. Text goes in through logcat.append and is
 * read back from the list's item model, so model and widget are tested together. Appended lines
 * show up only after events have been pumped, which is why the tests wait for a row count before
 * looking at rows. A filter change is expected to show in the row count at once.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>

#include "fakes/TestApplication.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "device/viewer/LogcatLevel.h"
#include "device/viewer/LogcatModel.h"
#include "stage/inspector/LogcatView.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;

struct LogcatViewTest : ::testing::Test {
    LogcatViewTest() {
        view.resize(760, 520);
        view.show();
    }
    // Finds a button by its exact visible text, so a lookup follows the label the view shows at
    // that moment; null when no button carries it.
    QToolButton* button(const QString& text) const {
        for (auto* candidate : view.findChildren<QToolButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    QListView* list() const { return view.findChild<QListView*>(); }
    QAbstractItemModel* rows() const { return list()->model(); }
    bool placeholderShown() const {
        // Looks the label up by the current title, and isVisibleTo asks about visibility relative
        // to the view, so the answer doesn't depend on the window itself being on screen.
        for (const QLabel* label : view.findChildren<QLabel*>())
            if (label->text() == view.placeholderTitle())
                return label->isVisibleTo(&view);
        return false;
    }
    // New lines reach the list on the next frame.
    bool rowsReach(int count) const {
        return pumpUntil([&] { return rows()->rowCount() == count; });
    }

    // Members are built in declaration order, and a QWidget needs an application object first, so
    // this must stay above the view. The view comes last because it is built from the two models
    // and is then destroyed before them.
    bool applicationReady = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    LogcatModel logcat{executor};
    LogcatView view{logcat, device};
};

TEST_F(LogcatViewTest, WithoutAPhoneThePlaceholderSaysWhatWouldBeShown) {
    executor.runUntilIdle();
    EXPECT_FALSE(logcat.isRunning.get());
    ASSERT_NE(button("Resume"), nullptr);
    EXPECT_EQ(view.windowTitle(), "Logcat");
    EXPECT_EQ(view.placeholderTitle(), "No Android Phone");
    EXPECT_EQ(view.placeholderDescription(), "Showing logs of the app on screen.");
    EXPECT_TRUE(placeholderShown());

    button("Whole Phone")->click();
    EXPECT_FALSE(logcat.followsApp.get());
    EXPECT_EQ(view.placeholderDescription(), "Showing logs of the whole phone.");

    logcat.append("a line\n");
    EXPECT_TRUE(pumpUntil([&] { return !placeholderShown(); }));
    // A filter that hides every line shows an empty list, not the placeholder.
    logcat.filter = "nothing like it";
    EXPECT_EQ(rows()->rowCount(), 0);
    EXPECT_FALSE(placeholderShown());
    // The list was already empty because of the filter; the placeholder returns only now that the
    // log itself has no lines.
    button("Clear")->click();
    EXPECT_TRUE(pumpUntil([&] { return placeholderShown(); }));
}

TEST_F(LogcatViewTest, RowsAreColouredByTheirLevelLetter) {
    struct Case {
        std::string line;
        LogcatLevelColor level;
    };
    // The level letter is the 20th character, index 19. The line starting with ü has it at byte
    // 20, so counting bytes would read the space before it; the digits-only line has 19 characters
    // and ends just short of it.
    const Case cases[] = {
        {"12-17 10:00:00.000 E/Tag( 1): broke", LogcatLevelColor::red},
        {"12-17 10:00:00.000 F/Tag( 1): fatal", LogcatLevelColor::red},
        {"12-17 10:00:00.000 W/Tag( 1): careful", LogcatLevelColor::orange},
        {"12-17 10:00:00.000 D/Tag( 1): debug", LogcatLevelColor::secondary},
        {"12-17 10:00:00.000 V/Tag( 1): verbose", LogcatLevelColor::secondary},
        {"12-17 10:00:00.000 I/Tag( 1): info", LogcatLevelColor::primary},
        {"12-17 10:00:00.000 w/lower case", LogcatLevelColor::primary},
        {"ü2-17 10:00:00.000 W/counted in characters", LogcatLevelColor::orange},
        {"0123456789012345678", LogcatLevelColor::primary},
        {"--------- beginning of main", LogcatLevelColor::primary},
    };
    std::string text;
    for (const Case& c : cases) {
        EXPECT_EQ(logcatLevelColor(c.line), c.level) << c.line;
        text += c.line + "\n";
    }
    // One append with a newline after each case gives one row per case, so row numbers below equal
    // indexes into cases.
    logcat.append(text);
    ASSERT_TRUE(rowsReach(static_cast<int>(std::size(cases))));
    const auto colour = [&](int row) { return rows()->index(row, 0).data(Qt::ForegroundRole).value<QColor>(); };
    EXPECT_EQ(colour(0), QColor(255, 59, 48));
    EXPECT_EQ(colour(2), QColor(255, 149, 0));
    EXPECT_EQ(colour(5), view.palette().color(QPalette::Text));
    EXPECT_NE(colour(3), colour(5));
}

TEST_F(LogcatViewTest, FollowsTheNewestLineUnlessFiltered) {
    const auto scrollBar = [&] { return list()->verticalScrollBar(); };
    std::string burst;
    for (int i = 1; i <= 500; ++i)
        burst += "line " + std::to_string(i) + "\n";
    logcat.append(burst);
    ASSERT_TRUE(rowsReach(500));
    // The maximum must be above 0, as 0 == 0 would hold before the list has been laid out.
    EXPECT_TRUE(pumpUntil([&] { return scrollBar()->value() == scrollBar()->maximum() && scrollBar()->maximum() > 0; }));

    // Scrolled away and a selection made: a new line brings the list back down, and the
    // selected row is still the same line.
    scrollBar()->setValue(0);
    list()->setCurrentIndex(rows()->index(3, 0));
    logcat.append("line 501\n");
    ASSERT_TRUE(rowsReach(501));
    EXPECT_TRUE(pumpUntil([&] { return scrollBar()->value() == scrollBar()->maximum(); }));
    EXPECT_EQ(list()->currentIndex().data().toString(), "line 4");

    // Typing a filter: the list keeps still while matching lines arrive.
    auto* field = view.findChild<QLineEdit*>();
    field->setText("LINE 1");
    // setText does not emit textEdited, which Qt keeps for user edits, so the test emits it
    // itself.
    emit field->textEdited("LINE 1");
    EXPECT_EQ(logcat.filter.get(), "LINE 1");
    EXPECT_EQ(rows()->rowCount(), 1 + 10 + 100);
    scrollBar()->setValue(0);
    logcat.append("line 1000\nline 2000\n");
    ASSERT_TRUE(rowsReach(112));
    // The condition never holds, so this just handles events for 60 ms, giving an unwanted scroll
    // time to happen.
    pumpUntil([] { return false; }, std::chrono::milliseconds(60));
    EXPECT_EQ(scrollBar()->value(), 0);

    field->clear();
    emit field->textEdited("");
    // 501 lines plus the two added under the filter: the one that was hidden was kept.
    ASSERT_EQ(rows()->rowCount(), 503);
    logcat.append("line 2001\n");
    ASSERT_TRUE(rowsReach(504));
    EXPECT_TRUE(pumpUntil([&] { return scrollBar()->value() == scrollBar()->maximum(); }));
}

}  // namespace
}  // namespace mirovan
