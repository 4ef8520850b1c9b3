/*
 * Drives four input monitors with key and wheel events sent to real windows, and reads the result
 * from lists filled by their callbacks and from the text field. A key that a monitor takes shows
 * up in a list and not in the field; a key it leaves alone shows up in the field if that has the
 * focus. Callbacks read flags such as typing, active and uses at the time of the event, so the
 * tests change a monitor's answer midway by assigning a local or a member.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <string>
#include <vector>

#include "fakes/TestApplication.h"
#include "presenting/EscapeKeyMonitor.h"
#include "presenting/PhoneTypingMonitor.h"
#include "presenting/ScrollZoomMonitor.h"
#include "presenting/StageInputMonitor.h"

namespace mirovan {
namespace {

// Input as the window system delivers it: into the top-level window first.
class StageInputMonitorsTests : public ::testing::Test {
protected:
    // addWidget makes the field a child of the window, which then deletes it. Showing both windows
    // creates the native handles that key() sends to; before that windowHandle() is null.
    StageInputMonitorsTests() {
        apptest::ensureApplication();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.show();
        other.show();
    }

    // The text travels apart from the key code because a line edit inserts the event's text. A
    // press sent without it, as the Escape ones below, carries only the code.
    static void key(QWidget& target, QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {}, bool repeat = false) {
        QKeyEvent event(type, code, modifiers, text, repeat);
        QCoreApplication::sendEvent(target.windowHandle(), &event);
    }

    // Widgets need the application before any member is made.
    bool applicationMade = (apptest::ensureApplication(), true);
    QWidget window;
    // A plain pointer with no delete: the constructor's layout hands the widget to the window
    // declared above it.
    QLineEdit* field = new QLineEdit;
    QWidget other;
    std::vector<std::string> actions;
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

TEST_F(StageInputMonitorsTests, StageKeysActOncePerPressAndLeaveModifiedKeysAndOtherWindowsAlone) {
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
    // Eleven events give five entries: plain S is the shot, Shift+H the phone, the first Z press
    // the zoom, its last release the release, and Shift+Z the lock. The repeated S, Ctrl+S and the
    // H sent to the other window add nothing.
    EXPECT_EQ(actions, (std::vector<std::string>{"shot", "phone", "zoom", "release", "lock"}));

    actions.clear();
    typing = true;
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    typing = false;
    monitor.stop();
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    EXPECT_TRUE(actions.empty());
}

TEST_F(StageInputMonitorsTests, ATextFieldWithTheFocusGetsTheLetters) {
    StageInputMonitor monitor(&window, stageActions());
    field->setFocus();
    key(window, QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(field->text(), "z");
}

// The field has the focus throughout, so any key the monitor failed to take would leave its letter
// there.
TEST_F(StageInputMonitorsTests, TypingOnThePhoneTakesEveryKeyButCommandShortcuts) {
    std::vector<PhoneKeyInput> sent;
    std::vector<std::string> pasted;
    bool active = true;
    PhoneTypingMonitor monitor(&window, {[&] { return active; }, [&](const PhoneKeyInput& k) { sent.push_back(k); },
                                         [&](const std::string& text) { pasted.push_back(text); }});
    field->setFocus();
    key(window, QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    key(window, QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, "h");
    // Return and Escape carry text too, yet they must arrive as a key code and as a stop, not as
    // the characters "\r" and "\x1b".
    key(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    key(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    // The clipboard has to be filled before Ctrl+V: the pasted words come from there, while the
    // event itself carries only a control character.
    QGuiApplication::clipboard()->setText("pasted words");
    key(window, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
    key(window, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "\x01");  // stays with the window
    key(other, QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    // Three entries also show that the release of H, the Ctrl+A and the Q typed into the other
    // window were not sent on.
    EXPECT_EQ(sent, (std::vector<PhoneKeyInput>{{PhoneKeyInput::Text{"h"}}, {PhoneKeyInput::Key{66}},
                                                 {PhoneKeyInput::Stop{}}}));
    EXPECT_EQ(pasted, (std::vector<std::string>{"pasted words"}));
    EXPECT_TRUE(field->text().isEmpty());

    // The same key now passes to the field and the count stays at three, so the active callback is
    // asked again for later events and not just at construction.
    active = false;
    key(window, QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(field->text(), "h");
}

TEST_F(StageInputMonitorsTests, AltScrollingScalesByTheWheelsNotchesOrTheTouchpadsPixels) {
    std::vector<double> factors;
    ScrollZoomMonitor monitor(&window, [&](double factor) { factors.push_back(factor); });
    const auto wheel = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    };
    // One notch is 120 units, worth a tenth: 120 gives 1.1 and -120 gives 0.9. The amount sits in
    // x here and must still count.
    wheel({}, {120, 0}, Qt::AltModifier);  // Qt turns Alt + wheel sideways
    // Pixels win over the angle when both are given: 3 pixels at a hundredth each make 1.03,
    // whereas 24 of 120 units would make 1.02.
    wheel({0, 3}, {0, 24}, Qt::AltModifier);
    wheel({}, {0, -120}, Qt::AltModifier);
    wheel({}, {0, 120}, Qt::NoModifier);
    ASSERT_EQ(factors.size(), 3u);
    EXPECT_DOUBLE_EQ(factors[0], 1.1);
    EXPECT_DOUBLE_EQ(factors[1], 1.03);
    EXPECT_DOUBLE_EQ(factors[2], 0.9);
}

// This monitor is given no window, only a handler whose return value says whether the key was
// used.
TEST_F(StageInputMonitorsTests, EscapeIsConsumedOnlyWhenTheHandlerUsedIt) {
    bool uses = true;
    int asked = 0;
    EscapeKeyMonitor monitor([&] {
        ++asked;
        return uses;
    });
    field->setText("kept");
    field->setFocus();
    key(window, QEvent::KeyPress, Qt::Key_Escape);
    key(window, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    uses = false;
    key(window, QEvent::KeyPress, Qt::Key_Escape);
    // Two Escapes, two questions: X never reaches the handler and is typed as usual, which makes
    // "kept" into "keptx".
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(field->text(), "keptx");
}

}  // namespace
}  // namespace mirovan
