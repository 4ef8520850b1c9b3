/*
 * Sends key events to a window and checks which of the monitor's callbacks run. The action
 * callbacks append a word to one shared list, so a single comparison proves both which actions ran
 * and in what order. The monitor asks for the typing state through a callback, so a test can flip
 * the flag between two key events without building a new monitor.
 */
#include "presenting/StageInputMonitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenting/WindowInputFixture.h"

namespace mirovan {
namespace {

class StageInputMonitorTest : public presentingtest::WindowInputFixture {
protected:
    std::vector<std::string> actions;
    // The order is positional: the typing query first, then the five actions. The lambdas capture
    // this, so a monitor built from them must not outlive the fixture; as a local of the test body
    // it goes first.
    StageInputMonitor::Actions stageActions() {
        return {[this] { return typing; },
                [this] { actions.emplace_back("shot"); },
                [this] { actions.emplace_back("phone"); },
                [this] { actions.emplace_back("lock"); },
                [this] { actions.emplace_back("zoom"); },
                [this] { actions.emplace_back("release"); }};
    }
    bool typing = false;
};

TEST_F(StageInputMonitorTest, StageKeysActOncePerPressAndLeaveModifiedKeysAndOtherWindowsAlone) {
    StageInputMonitor monitor(&window, stageActions());
    window.setFocus();
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s", true);
    key(window, QEvent::KeyRelease, Qt::Key_S);
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, "s");
    key(other, QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    key(window, QEvent::KeyPress, Qt::Key_H, Qt::ShiftModifier, "H");
    // Held Z: X11 sends a release before each repeated press; only the last release counts.
    key(window, QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    key(window, QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, "z", true);
    key(window, QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z", true);
    key(window, QEvent::KeyRelease, Qt::Key_Z);
    key(window, QEvent::KeyPress, Qt::Key_Z, Qt::ShiftModifier, "Z");
    EXPECT_EQ(actions, (std::vector<std::string>{"shot", "phone", "zoom", "release", "lock"}));

    // The empty list at the end needs both halves: the typing flag holds back the first S, and
    // stop() holds back the second, sent with the flag cleared again.
    actions.clear();
    typing = true;
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    typing = false;
    monitor.stop();
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    EXPECT_TRUE(actions.empty());
}

TEST_F(StageInputMonitorTest, ATextFieldWithTheFocusGetsTheLetters) {
    StageInputMonitor monitor(&window, stageActions());
    field->setFocus();
    key(window, QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(field->text(), "z");
}

}  // namespace
}  // namespace mirovan
