/*
 * Feeds key events to a window and checks where a PhoneTypingMonitor sends them: to the phone key
 * callback, to the paste callback, or on to the window's own text field. The monitor asks its
 * first callback whether phone typing is active, so flipping the captured flag redirects later
 * keys with no further call.
 */
#include "presenting/PhoneTypingMonitor.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <vector>

#include "presenting/WindowInputFixture.h"

namespace mirovan {
namespace {

class PhoneTypingMonitorTest : public presentingtest::WindowInputFixture {};

TEST_F(PhoneTypingMonitorTest, TypingOnThePhoneTakesEveryKeyButCommandShortcuts) {
    std::vector<PhoneKeyInput> sent;
    std::vector<std::string> pasted;
    bool active = true;
    PhoneTypingMonitor monitor(&window, {[&] { return active; }, [&](const PhoneKeyInput& k) { sent.push_back(k); },
                                         [&](const std::string& text) { pasted.push_back(text); }});
    field->setFocus();
    key(window, QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    key(window, QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, "h");
    key(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    key(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QGuiApplication::clipboard()->setText("pasted words");
    key(window, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
    key(window, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "\x01");  // stays with the window
    key(other, QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    // Six presses and one release went in, yet three inputs come out: the release adds nothing,
    // Ctrl+V goes to the paste callback, and Ctrl+A and the other window's Q reach neither.
    EXPECT_EQ(sent, (std::vector<PhoneKeyInput>{
                        {PhoneKeyInput::Text{"h"}}, {PhoneKeyInput::Key{66}}, {PhoneKeyInput::Stop{}}}));
    EXPECT_EQ(pasted, (std::vector<std::string>{"pasted words"}));
    EXPECT_TRUE(field->text().isEmpty());

    active = false;
    key(window, QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(field->text(), "h");
}

}  // namespace
}  // namespace mirovan
