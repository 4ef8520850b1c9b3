/*
 * Checks the presenter pill: its time text, shots menu, phone button, collapsing and the fitting
 * of its panel. Most tests build a PresenterPillController directly on the stage and the shared
 * appearance; the last one lets the PresentationController create it along with the presentation
 * window. Changes to the stage or appearance must reach the pill without a refresh call, while the
 * clock and the collapse move only when a test advances the executor.
 */
#include "presenting/PresenterPill.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QLabel>
#include <QMenu>

#include <cmath>

#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "presenting/PresenterLiveDot.h"
#include "presenting/PresenterPillController.h"
#include "presenting/PresenterPillPanel.h"
#include "presenting/PresenterShotsMenu.h"
#include "ui/GlassControlBar.h"

namespace mirovan {
namespace {

class PresenterPillTests : public presentingtest::PresentationFixture {
protected:
    PresenterPillTests() { apptest::ensureApplication(); }

    // Reads the menu as the user would see it, adding a tick to checked entries, so one comparison
    // covers the names, their order and which shot is active.
    std::vector<std::string> shotEntries(PresenterPill& pill) {
        std::vector<std::string> entries;
        for (const QAction* action : pill.shotsMenu().menu().actions())
            entries.push_back(action->text().toStdString() + (action->isChecked() ? " ✓" : ""));
        return entries;
    }

    StageModel stage{services()};
    PresentationController presentation{stage};
};

// Fractions are cut, not rounded: 754.9 s counts as 754, which is 12 × 60 + 34. Minutes are not
// folded into hours, so 3903 s is 65 × 60 + 3, and a negative time reads as zero.
TEST(PresenterPillTime, CountsMinutesPastAnHourAndNeverBelowZero) {
    const std::vector<std::pair<double, const char*>> cases{
        {7, "0:07"}, {754.9, "12:34"}, {3903, "65:03"}, {-5, "0:00"}, {0, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(PresenterPill::elapsedText(seconds), text) << seconds;
}

TEST_F(PresenterPillTests, TheDotPulsesOnlyWhileThePillShows) {
    PresenterPillController controller(stage, appearance, {});
    EXPECT_FALSE(controller.pill().liveDot().isPulsing());
    controller.show(nullptr);
    EXPECT_TRUE(controller.pill().liveDot().isPulsing());
    // Collapsing leaves the dot on show, so its pulse has to go on; closing the panel is what
    // stops it.
    controller.pill().setCollapsed(true);
    EXPECT_TRUE(controller.pill().liveDot().isPulsing());
    controller.close();
    EXPECT_FALSE(controller.pill().liveDot().isPulsing());
}

TEST_F(PresenterPillTests, ListsFilledShotSlotsByNumberAndMarksTheActiveOne) {
    PresenterPillController controller(stage, appearance, {});
    PresenterPill& pill = controller.pill();
    EXPECT_TRUE(shotEntries(pill).empty());
    EXPECT_FALSE(pill.shotsMenu().isEnabled());
    EXPECT_EQ(pill.shotsMenu().toolTip(), "Save shots in the inspector to recall them here");
    EXPECT_EQ(pill.shotsMenu().accessibleName(), "Shots");

    appearance.update([](Appearance& look) {
        // Slots are counted from 0 in the look but from 1 in the menu: index 1 is listed as Shot 2
        // and index 3 as Shot 4, with the empty slots left out.
        look.shots[1] = Shot{2, {0.4, 0.4}, {}, 0.8};
        look.shots[3] = Shot{1, {0.5, 0.5}, {}, 0.8};
    });
    EXPECT_TRUE(pill.shotsMenu().isEnabled());
    EXPECT_EQ(pill.shotsMenu().toolTip(), "Recall a shot");
    EXPECT_EQ(shotEntries(pill), (std::vector<std::string>{"Shot 2", "Shot 4"}));
    // The position in the menu is not the slot number: the second entry here is slot 4, and that
    // number has to become the active shot.
    pill.shotsMenu().menu().actions()[1]->trigger();
    EXPECT_EQ(stage.activeShot.get(), 4);
    EXPECT_EQ(shotEntries(pill), (std::vector<std::string>{"Shot 2", "Shot 4 ✓"}));
    pill.shotsMenu().menu().actions()[0]->trigger();
    EXPECT_EQ(shotEntries(pill), (std::vector<std::string>{"Shot 2 ✓", "Shot 4"}));
}

TEST_F(PresenterPillTests, ThePhoneButtonFollowsThePhoneAndCollapsingLeavesTheDotAndTime) {
    PresenterPillController controller(stage, appearance, {});
    PresenterPill& pill = controller.pill();
    controller.show(nullptr);
    EXPECT_EQ(pill.phoneButton().toolTip(), "Hide Phone (Ctrl+Alt+H)");
    // The phone is hidden through the stage and not through the button, so the new tooltip and
    // symbol show that the button follows the stage's state.
    stage.perform(StageCommand::simple(StageCommand::Kind::hidePhone));
    EXPECT_EQ(pill.phoneButton().toolTip(), "Show Phone (Ctrl+Alt+H)");
    EXPECT_EQ(pill.phoneButton().drawnSymbol(), "iphone.slash");
    pill.phoneButton().click();
    EXPECT_TRUE(stage.isPhonePresent.get());

    const QRect expanded = controller.panel().geometry();
    // Hung 6 below the top of the screen's visible area, centred; the bar's 44 in its margin.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(expanded.top(), area.top() + 6);
    // QRect::center() rounds to whole pixels, so panels of odd and even width can differ slightly;
    // a difference of 2 between doubled centres allows one pixel.
    EXPECT_LE(std::abs(2 * expanded.center().x() - 2 * area.center().x()), 2);
    EXPECT_EQ(expanded.height(), 60);
    pill.statusButton().click();
    EXPECT_TRUE(pill.isCollapsed());
    EXPECT_FALSE(pill.stopButton().isVisible());
    EXPECT_TRUE(pill.timeLabel().isVisible());
    EXPECT_EQ(pill.statusButton().toolTip(), "Show presenter controls");
    // The width springs to its new value on the executor's clock, and a second is enough for it to
    // settle before it is measured.
    executor.advance(Seconds(1));
    const QRect collapsed = controller.panel().geometry();
    // The panel is 8 wider than the bar on each side, hence 16; the height of 60 above is likewise
    // 44 + 16.
    EXPECT_EQ(collapsed.width(), pill.restingBarWidth() + 16);
    EXPECT_LT(collapsed.width(), expanded.width());
    EXPECT_EQ(collapsed.top(), expanded.top());
    EXPECT_LE(std::abs(2 * collapsed.center().x() - 2 * expanded.center().x()), 2);

    pill.statusButton().click();
    executor.advance(Seconds(1));
    EXPECT_FALSE(pill.isCollapsed());
    EXPECT_EQ(controller.panel().geometry().width(), expanded.width());
    EXPECT_EQ(pill.statusButton().toolTip(), PresenterPill::shareNote());
}

TEST_F(PresenterPillTests, FittingThePanelKeepsItsTopAndCentreAndIgnoresWhatCannotBeFitted) {
    PresenterPillController controller(stage, appearance, {});
    QPointer<PresenterPillPanel> panel = &controller.panel();
    // Hidden: nothing moves.
    const QRect hidden = panel->geometry();
    PresenterPillController::fitPanel(panel, QSize(300, 60));
    EXPECT_EQ(panel->geometry(), hidden);

    controller.show(nullptr);
    panel->setGeometry(400, 200, 301, 60);
    // A size with a zero or negative side is refused, and the panel's present size leaves nothing
    // to change, so its frame stays exactly as it was.
    for (const QSize ignored : {QSize(0, 60), QSize(120, 0), QSize(-4, 60), QSize(301, 60)}) {
        PresenterPillController::fitPanel(panel, ignored);
        EXPECT_EQ(panel->geometry(), QRect(400, 200, 301, 60)) << ignored.width() << "x" << ignored.height();
    }
    PresenterPillController::fitPanel(panel, QSize(121, 60));
    // The panel gets 180 narrower, so its left edge moves in by half of that: 400 + 90 = 490.
    // Widening it again moves the edge back to 400, with no drift from rounding.
    EXPECT_EQ(panel->geometry(), QRect(490, 200, 121, 60));
    PresenterPillController::fitPanel(panel, QSize(301, 60));
    EXPECT_EQ(panel->geometry(), QRect(400, 200, 301, 60));
    // A panel that is gone is left alone.
    QPointer<PresenterPillPanel> gone;
    PresenterPillController::fitPanel(gone, QSize(200, 60));
}

TEST_F(PresenterPillTests, ComesWithThePresentationWindowAndItsStopEndsIt) {
    // The pill is made with the presentation window, so the controller is fetched after this call;
    // it would be null before.
    stage.presentInWindow();
    PresenterPillController* controller = presentation.presenterPill();
    ASSERT_NE(controller, nullptr);
    PresenterPill* pill = &controller->pill();
    EXPECT_TRUE(controller->panel().isVisible());
    // Together with the flag below, this lets the controls appear without taking the keyboard
    // focus from the window in use.
    EXPECT_TRUE(controller->panel().testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(controller->panel().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(controller->panel().windowTitle(), "Mirovan Presenter Controls");
    EXPECT_EQ(pill->timeLabel().text(), "0:00");
    executor.advance(Seconds(61));
    EXPECT_EQ(pill->timeLabel().text(), "1:01");
    EXPECT_EQ(pill->statusButton().toolTip(),
              "Share the \u201CMirovan Presentation\u201D window on your call. These controls stay off the call "
              "unless you share your entire screen.");

    // Ending the presentation also makes the controller give up its pill, so the pill and
    // controller pointers are not used after this click.
    pill->stopButton().click();
    EXPECT_FALSE(stage.isPresentingInWindow.get());
    EXPECT_EQ(presentation.presenterPill(), nullptr);
}

}  // namespace
}  // namespace mirovan
