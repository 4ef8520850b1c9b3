#include "presenting/PresenterPill.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "presenting/PresentationFixture.h"

namespace mirovan {
namespace {

class PresenterPillTests : public presentingtest::PresentationFixture {
protected:
    PresenterPillTests() { apptest::ensureApplication(); }

    std::vector<std::string> shotEntries(PresenterPill& pill) {
        std::vector<std::string> entries;
        for (const QAction* action : pill.shotsMenu().actions())
            entries.push_back(action->text().toStdString() + (action->isChecked() ? " ✓" : ""));
        return entries;
    }

    PresentationController presentation{services()};
};

TEST(PresenterPillTime, CountsMinutesPastAnHourAndNeverBelowZero) {
    const std::vector<std::pair<double, const char*>> cases{
        {7, "0:07"}, {754.9, "12:34"}, {3903, "65:03"}, {-5, "0:00"}, {0, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(PresenterPill::elapsedText(seconds), text) << seconds;
}

TEST_F(PresenterPillTests, ListsFilledShotSlotsByNumberAndMarksTheActiveOne) {
    PresenterPill pill(presentation, appearance, {});
    EXPECT_TRUE(shotEntries(pill).empty());
    EXPECT_FALSE(pill.shotsButton().isEnabled());
    EXPECT_EQ(pill.shotsButton().toolTip(), "Save shots in the inspector to recall them here");

    appearance.update([](Appearance& look) {
        look.shots[1] = Shot{2, {0.4, 0.4}, {}, 0.8};
        look.shots[3] = Shot{1, {0.5, 0.5}, {}, 0.8};
    });
    EXPECT_TRUE(pill.shotsButton().isEnabled());
    EXPECT_EQ(shotEntries(pill), (std::vector<std::string>{"Shot 2", "Shot 4"}));
    pill.shotsMenu().actions()[1]->trigger();
    EXPECT_EQ(presentation.activeShot.get(), 4);
    EXPECT_EQ(shotEntries(pill), (std::vector<std::string>{"Shot 2", "Shot 4 ✓"}));
}

TEST_F(PresenterPillTests, ThePhoneButtonFollowsThePhoneAndCollapsingLeavesTheDotAndTime) {
    PresenterPill pill(presentation, appearance, {});
    pill.showOn(nullptr);
    EXPECT_EQ(pill.phoneButton().toolTip(), "Hide Phone (Ctrl+Alt+H)");
    presentation.perform(StageCommand::simple(StageCommand::Kind::hidePhone));
    EXPECT_EQ(pill.phoneButton().toolTip(), "Show Phone (Ctrl+Alt+H)");
    pill.phoneButton().click();
    EXPECT_TRUE(presentation.isPhonePresent.get());

    const QRect expanded = pill.geometry();
    pill.statusButton().click();
    EXPECT_TRUE(pill.isCollapsed());
    EXPECT_FALSE(pill.stopButton().isVisible());
    EXPECT_TRUE(pill.timeLabel().isVisible());
    EXPECT_EQ(pill.statusButton().toolTip(), "Show presenter controls");
    EXPECT_LT(pill.width(), expanded.width());
    EXPECT_EQ(pill.geometry().top(), expanded.top());
    EXPECT_NEAR(pill.geometry().center().x(), expanded.center().x(), 1);
}

TEST_F(PresenterPillTests, ComesWithThePresentationWindowAndItsStopEndsIt) {
    presentation.presentInWindow();
    PresenterPill* pill = presentation.presenterPill();
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(pill->isVisible());
    EXPECT_TRUE(pill->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(pill->timeLabel().text(), "0:00");
    executor.advance(Seconds(61));
    EXPECT_EQ(pill->timeLabel().text(), "1:01");
    EXPECT_EQ(pill->statusButton().toolTip(),
              "Share the \u201CMirovan Presentation\u201D window on your call. These controls stay off the call "
              "unless you share your entire screen.");

    pill->stopButton().click();
    EXPECT_FALSE(presentation.isPresentingInWindow.get());
    EXPECT_EQ(presentation.presenterPill(), nullptr);
}

}  // namespace
}  // namespace mirovan
