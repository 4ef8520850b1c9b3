#include <gtest/gtest.h>

#include <QUndoStack>

#include "model/look/AppearanceSettings.h"
#include "platform/core/ManualExecutor.h"
#include "stage/window/AppearanceHistory.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

// The look, its history and an undo stack wired as the stage window wires them: every
// notification of the settings goes to the history with the look before it.
struct AppearanceHistoryTest : ::testing::Test {
    AppearanceHistoryTest() {
        watch = settings.observe([this](const Appearance& look) {
            history.record(shown, look, &undo);
            shown = look;
        });
    }

    void setOffset(double x) {
        Appearance look = settings.value();
        look.stagePhoneOffset = {x, 0};
        settings.setValue(look);
    }
    double offset() const { return settings.value().stagePhoneOffset.x; }

    ManualExecutor clock;
    AppearanceSettings settings{Appearance{}, [](const Appearance&) {}};
    Appearance shown = settings.value();
    AppearanceHistory history{settings, clock};
    QUndoStack undo;
    Connection watch;
};

TEST_F(AppearanceHistoryTest, ChangesCloserThanTheWindowAreOneStepThatUndoesToBeforeTheBurst) {
    setOffset(0.1);
    clock.advance(0.5s);
    setOffset(0.2);  // 0.5 s later: same step
    clock.advance(0.5s);
    setOffset(0.3);
    EXPECT_EQ(undo.count(), 1);
    clock.advance(0.7s);
    setOffset(0.4);  // 0.7 s later: a new step
    ASSERT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.undoText(), "Stage Change");

    undo.undo();
    EXPECT_EQ(offset(), 0.3);
    undo.undo();
    EXPECT_EQ(offset(), 0);
    // The changes the undos made were not recorded again.
    EXPECT_EQ(undo.count(), 2);
    EXPECT_FALSE(history.restoring());
    undo.redo();
    EXPECT_EQ(offset(), 0.3);
    undo.redo();
    EXPECT_EQ(offset(), 0.4);
}

TEST_F(AppearanceHistoryTest, AChangeAfterAnUndoOpensANewStepAtOnce) {
    setOffset(0.1);
    undo.undo();
    EXPECT_FALSE(history.lastChange());
    setOffset(0.2);  // no time has passed, yet it is a step of its own
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.index(), 1);
    undo.undo();
    EXPECT_EQ(offset(), 0);
}

TEST_F(AppearanceHistoryTest, NotificationsWithoutAChangeAreNotSteps) {
    settings.update([](Appearance&) {});
    EXPECT_EQ(undo.count(), 0);
    EXPECT_FALSE(history.lastChange());
}

TEST_F(AppearanceHistoryTest, AnUndoToTheCurrentLookDoesNotSwallowALaterChangeToThatLook) {
    setOffset(0.1);
    // The look returns to the step's start within the same step.
    clock.advance(0.1s);
    setOffset(0);
    undo.undo();  // puts back the look that is already current
    EXPECT_FALSE(history.restoring());
    clock.advance(1s);
    setOffset(0.1);
    clock.advance(1s);
    setOffset(0);  // the look the undo put back, now a real change
    EXPECT_EQ(undo.index(), 2) << "the change was taken for the undo's own and dropped";
    undo.undo();
    EXPECT_EQ(offset(), 0.1);
}

TEST_F(AppearanceHistoryTest, WithoutAnUndoStackNothingIsRecorded) {
    Appearance changed = settings.value();
    changed.stagePhoneOffset = {0.5, 0};
    history.record(settings.value(), changed, nullptr);
    EXPECT_FALSE(history.lastChange());
}

}  // namespace
}  // namespace mirovan
