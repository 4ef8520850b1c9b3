/*
 * Checks the button's title for a given take state and current time, both passed in, so no clock
 * is involved.
 */
#include "editor/timeline/TakeRecordButton.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(TakeRecordButton, SaysTheStateAndWhileRecordingTheWholeMinutesAndSecondsSoFar) {
    const double start = 1.8e9;
    struct Case {
        TakeState take;
        double now;
        const char* title;
    };
    // Seconds are cut off, not rounded: 65.9 gives 1:05. Minutes run on past an hour, and a time
    // before the start counts as zero.
    for (const Case& c :
         {Case{TakeState::idle(), start, "Record Camera"}, Case{TakeState::countingDown(2), start, "Starting in 2…"},
          Case{TakeState::recording(start), start, "Stop · 0:00"},
          Case{TakeState::recording(start), start + 0.99, "Stop · 0:00"},
          Case{TakeState::recording(start), start + 65.9, "Stop · 1:05"},
          Case{TakeState::recording(start), start + 3600, "Stop · 60:00"},
          Case{TakeState::recording(start), start - 3, "Stop · 0:00"}})
        EXPECT_EQ(TakeRecordButton::title(c.take, c.now).toStdString(), c.title) << c.now - start;
}

}  // namespace
}  // namespace mirovan
