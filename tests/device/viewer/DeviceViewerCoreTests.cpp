/*
 * Checks how the core's delayed tasks end. One coroutine pauses for five seconds and then sets a
 * flag, so the flag tells whether the task went on after the pause. The tests vary what happens in
 * between: the viewer goes, the task is forgotten, or it is cancelled.
 */
#include <gtest/gtest.h>

#include "device/viewer/DeviceViewerCoreFixture.h"

using namespace mirovan;
using namespace mirovan::viewertest;

namespace {

// Holds the token weakly, so that the waiting task does not itself keep the viewer alive.
Task<void> pauseThenMark(std::weak_ptr<int> alive, MainExecutor& main, bool& resumed) {
    co_await DeviceViewerCore::pause(alive, main, Seconds(5));
    resumed = true;
}

TEST(DeviceViewerCore, APauseEndsTheTaskWhenTheViewerWentMeanwhile) {
    for (const bool viewerGoes : {false, true}) {
        SCOPED_TRACE(viewerGoes ? "viewer gone" : "viewer there");
        CoreFixture fixture;
        bool resumed = false;
        const TaskHandle task = spawn(fixture.main, pauseThenMark(fixture.alive, fixture.main, resumed));
        fixture.main.advance(Seconds(4.9));
        EXPECT_FALSE(resumed);
        if (viewerGoes)
            fixture.alive.reset();
        // 4.9 and 0.1 seconds make up the five of the pause. The task is done in both cases, and
        // only the flag tells going on from ending early.
        fixture.main.advance(Seconds(0.1));
        EXPECT_TRUE(task.isDone());
        EXPECT_EQ(resumed, !viewerGoes);
    }
}

TEST(DeviceViewerCore, AForgottenTaskRunsOnAndItsSlotIsFree) {
    CoreFixture fixture;
    bool resumed = false;
    std::optional<TaskHandle> slot = spawn(fixture.main, pauseThenMark(fixture.alive, fixture.main, resumed));
    // Empties the slot but leaves the task running, so the flag is still set once the five seconds
    // are over.
    fixture.core.forget(slot);
    EXPECT_FALSE(slot);
    fixture.main.advance(Seconds(5));
    EXPECT_TRUE(resumed);

    // Cancelled in its slot, a task does not go on.
    bool cancelledResumed = false;
    std::optional<TaskHandle> cancelled =
        spawn(fixture.main, pauseThenMark(fixture.alive, fixture.main, cancelledResumed));
    fixture.alive.reset();
    DeviceViewerCore::cancel(cancelled);
    EXPECT_FALSE(cancelled);
    fixture.main.advance(Seconds(5));
    EXPECT_FALSE(cancelledResumed);
}

}  // namespace
