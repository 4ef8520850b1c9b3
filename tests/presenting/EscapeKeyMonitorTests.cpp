/*
 * Sends key presses to a window with a focused text field while an EscapeKeyMonitor is alive,
 * counting how often its handler is asked.
 */
#include "presenting/EscapeKeyMonitor.h"

#include <gtest/gtest.h>

#include "presenting/WindowInputFixture.h"

namespace mirovan {
namespace {

class EscapeKeyMonitorTest : public presentingtest::WindowInputFixture {};

TEST_F(EscapeKeyMonitorTest, EscapeIsConsumedOnlyWhenTheHandlerUsedIt) {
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
    // Both Escapes ask the handler; the X does not, and still reaches the field.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(field->text(), "keptx");
}

}  // namespace
}  // namespace mirovan
