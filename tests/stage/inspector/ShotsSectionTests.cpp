/*
 * Checks the inspector's shots from the parsing of a dropped slot number, through the geometry of
 * the small diagram, to the whole section wired to a real StageModel. Buttons, menu and drops call
 * the stage, which changes the look and the active shot; the section then rebuilds its rows and
 * checkmark from those two. Slots count from one in rows and commands, but from zero in the look's
 * array.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "presenting/PresentationFixture.h"
#include "stage/inspector/ShotRow.h"
#include "stage/inspector/ShotsSection.h"

namespace mirovan {
namespace {

TEST(ShotDrop, OnlySlotNumbersOneToNineAreTaken) {
    // The whole text must be one number: a leading plus is accepted, while a trailing space or a
    // fraction is not. The twenty-digit entry does not fit an int and must give no slot instead of
    // wrapping round to one.
    const std::pair<std::string_view, std::optional<int>> cases[] = {
        {"3", 3}, {"+3", 3}, {"9", 9}, {"1", 1}, {"0", std::nullopt}, {"10", std::nullopt},
        {"-3", std::nullopt}, {"", std::nullopt}, {"3 ", std::nullopt}, {"three", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"+", std::nullopt}, {"2.0", std::nullopt},
    };
    for (const auto& [text, slot] : cases)
        EXPECT_EQ(droppedShotSlot(text), slot) << text;
}

TEST(ShotDiagram, TheViewBoxShrinksWithTheZoom) {
    // This test has no fixture to create the application, so it does so before the first diagram.
    apptest::ensureApplication();
    // At zoom 1 the view is the whole stage, so there is no box to draw.
    EXPECT_TRUE(ShotDiagram(Shot{1, {0.5, 0.5}, {0, 0}, 1}, 0.5).viewBox().isEmpty());
    const QRectF box = ShotDiagram(Shot{2.5, {0.5, 0.5}, {0, 0}, 1}, 0.5).viewBox();
    // The stage is drawn 54 × 34, and dividing by the zoom of 2.5 gives 21.6 × 13.6.
    EXPECT_NEAR(box.width(), 21.6, 1e-9);
    EXPECT_NEAR(box.height(), 13.6, 1e-9);
    // A focus at the edge is kept so the box stays on the stage.
    EXPECT_NEAR(ShotDiagram(Shot{2, {0, 1}, {0, 0}, 1}, 0.5).viewBox().left(), 0, 1e-9);
    const QRectF phone = ShotDiagram(Shot{1, {0.5, 0.5}, {0.25, 0}, 0.5}, 0.5).phoneBox();
    EXPECT_NEAR(phone.height(), 14.96, 1e-9);
    // The middle of the 54-wide stage is 27, and an offset of 0.25 adds 13.5.
    EXPECT_NEAR(phone.center().x(), 40.5, 1e-9);
}

// The section on the real presentation controller, as the stage window builds it.
struct ShotsSectionTest : presentingtest::PresentationFixture {
    // Declared before the section, which is handed its active shot and calls back into it, so the
    // stage is built first and destroyed last.
    StageModel stage{services()};
    AppearanceSettings& look = appearance;
    Observed<std::optional<int>>& activeShot = stage.activeShot;
    ShotsSection section{ShotsSection::Services{
        look, [this](const StageCommand& command) { stage.perform(command); },
        ShotsSection::Commands{[this] { stage.saveShot(); }, [this] { stage.useStandardShots(); },
                               [this](int from, int to) { stage.moveShot(from, to); }},
        [] { return 0.45; }, stage.activeShot}};

    // Writes straight into the look without saving through the stage. Slot 3 lands at index 2, and
    // at() throws for a slot outside the array.
    void put(int slot, double zoom) {
        look.update([&](Appearance& a) { a.shots.at(static_cast<std::size_t>(slot - 1)) = Shot{zoom, {0.5, 0.5}, {0, 0}, 1}; });
    }
    // Reads the section's rows and not the look, so it also shows that the rows have followed a
    // change.
    std::vector<int> filledSlots() const {
        std::vector<int> out;
        for (const auto& [slot, row] : section.rows())
            out.push_back(slot);
        return out;
    }
    // The slots whose rows show the checkmark.
    std::vector<int> checkedSlots() const {
        std::vector<int> out;
        for (const auto& [slot, row] : section.rows())
            if (static_cast<ShotRow*>(row)->isActive())
                out.push_back(slot);
        return out;
    }
};

TEST_F(ShotsSectionTest, DeletingLeavesAGapAndAMoveClosesThem) {
    EXPECT_TRUE(section.rows().empty());
    EXPECT_FALSE(section.saveButton()->isHidden());
    put(1, 1);
    put(2, 2);
    put(3, 3);
    section.deleteShot(2);
    EXPECT_EQ(filledSlots(), (std::vector<int>{1, 3}));
    // Shot 3 dropped on shot 1 becomes shot 1; the other moves to 2.
    auto* first = dynamic_cast<ShotRow*>(section.rows().front().second);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->acceptDrop("1"));  // onto itself
    EXPECT_FALSE(first->acceptDrop("12345678901234567890"));
    EXPECT_TRUE(first->acceptDrop("3"));
    EXPECT_EQ(filledSlots(), (std::vector<int>{1, 2}));
    // The zooms were set equal to the slot numbers, so they tell which shot went where: 3 now
    // comes first, 1 second, and the deleted 2 is gone.
    EXPECT_EQ(look.value().shots[0]->zoom, 3);
    EXPECT_EQ(look.value().shots[1]->zoom, 1);
}

TEST_F(ShotsSectionTest, SavingStopsAtNineAndRowsAskTheCamera) {
    for (int slot = 1; slot <= 9; ++slot)
        put(slot, 1 + slot * 0.1);
    EXPECT_TRUE(section.saveButton()->isHidden());
    section.deleteShot(4);
    EXPECT_FALSE(section.saveButton()->isHidden());
    // Saving fills the gap at slot 4 with the current view, whose zoom is 1, and makes that shot
    // the active one.
    section.saveButton()->click();
    EXPECT_EQ(filledSlots().size(), 9u);
    EXPECT_EQ(checkedSlots(), std::vector<int>{4});
    EXPECT_EQ(look.value().shots[3]->zoom, 1);

    // With nine slots filled, row index 2 is slot 3, whose zoom is 1 + 3 × 0.1 = 1.3.
    QWidget* row = section.rows().at(2).second;
    const QLabel* subtitle = row->findChild<QLabel*>(QStringLiteral("subtitle"));
    EXPECT_EQ(subtitle->text(), "Close-up · 1.3×");
    // The active row, with its check and keys, in the inspector's width: one line.
    activeShot = 3;
    // Looked up again because a change of the active shot may replace the rows, which would leave
    // the old pointers dangling.
    row = section.rows().at(2).second;
    subtitle = row->findChild<QLabel*>(QStringLiteral("subtitle"));
    section.resize(section.minimumSizeHint().width(), section.sizeHint().height());
    section.show();
    // The layout has to run before heights and edges mean anything. The minimum width set above is
    // the tightest case for the subtitle.
    QApplication::processEvents();
    EXPECT_LT(subtitle->height(), 2 * subtitle->fontMetrics().height());
    EXPECT_LE(subtitle->geometry().right(), row->width());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(row, &press);
    QApplication::sendEvent(row, &release);
    EXPECT_EQ(checkedSlots(), std::vector<int>{3});
    // Row 3 already had the checkmark, so it is the camera's move from 1 to 1.3 that shows the
    // click applied the shot.
    EXPECT_NEAR(stage.stageCamera().camera.get().zoom, 1.3, 1e-9);

    section.clearAll();
    EXPECT_TRUE(section.rows().empty());
}

TEST_F(ShotsSectionTest, SavingTheSameViewTwiceKeepsOneShot) {
    section.saveButton()->click();
    section.saveButton()->click();
    EXPECT_EQ(filledSlots(), std::vector<int>{1});
    EXPECT_EQ(checkedSlots(), std::vector<int>{1});
    // Zooming changes the current view, so the next save is no longer a duplicate and takes slot
    // 2.
    stage.perform(StageCommand::simple(StageCommand::Kind::toggleZoom));
    section.saveButton()->click();
    EXPECT_EQ(filledSlots(), (std::vector<int>{1, 2}));
    EXPECT_EQ(checkedSlots(), std::vector<int>{2});
}

TEST_F(ShotsSectionTest, MovingOrReplacingShotsClearsTheCheckmark) {
    put(1, 1);
    put(2, 2);
    stage.perform(StageCommand::shot(2));
    ASSERT_EQ(checkedSlots(), std::vector<int>{2});
    // Shot 2 dragged onto shot 1 now lives in slot 1: no row may claim to be on show.
    ASSERT_TRUE(static_cast<ShotRow*>(section.rows().front().second)->acceptDrop("2"));
    EXPECT_EQ(look.value().shots[0]->zoom, 2);
    EXPECT_TRUE(checkedSlots().empty());
    // The active shot is cleared, not moved along to slot 1, although the dragged shot lives on
    // there.
    EXPECT_EQ(stage.activeShot.get(), std::nullopt);

    stage.perform(StageCommand::shot(1));
    ASSERT_EQ(checkedSlots(), std::vector<int>{1});
    section.menuButton()->menu()->actions().front()->trigger();  // Use Standard Shots
    EXPECT_EQ(filledSlots(), (std::vector<int>{1, 2, 3, 4}));
    // Slot 1 was active, but it now holds a standard shot, so the mark must go.
    EXPECT_TRUE(checkedSlots().empty());
}

TEST_F(ShotsSectionTest, StandardShotsFillTheFirstFourSlots) {
    put(6, 1.5);
    look.update([](Appearance& a) { a.zoomDepth = 2; });
    section.menuButton()->menu()->actions().front()->trigger();
    const auto& shots = look.value().shots;
    // Guards the dereferences below; index 4 is left out because nothing fills slot 5.
    ASSERT_TRUE(shots[0] && shots[1] && shots[2] && shots[3] && shots[5]);
    EXPECT_EQ(shots[0]->zoom, 1);
    // The three close shots share the middle column, at 0.215 above and below the centre. At zoom
    // 2 a view reaches 0.25 each way, so they stay on the stage.
    const double expected[] = {0.285, 0.5, 0.715};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shots[i + 1]->zoom, 2);
        EXPECT_NEAR(shots[i + 1]->focus.x, 0.5, 1e-9);
        EXPECT_NEAR(shots[i + 1]->focus.y, expected[i], 1e-9);
    }
    // Slot 6 lies behind the four standard shots and keeps its own.
    EXPECT_EQ(shots[5]->zoom, 1.5);
}

TEST_F(ShotsSectionTest, OnlyTheRowOfTheLastAppliedShotIsActive) {
    put(1, 1);
    put(3, 2);
    const auto active = [&] { return checkedSlots(); };
    EXPECT_TRUE(active().empty());
    activeShot = 3;
    EXPECT_EQ(active(), std::vector<int>{3});
    activeShot = 2;  // an empty slot marks nothing
    EXPECT_TRUE(active().empty());
    activeShot = 1;
    EXPECT_EQ(active(), std::vector<int>{1});
    EXPECT_EQ(section.rows().front().second->accessibleDescription(), "active");
}

}  // namespace
}  // namespace mirovan
