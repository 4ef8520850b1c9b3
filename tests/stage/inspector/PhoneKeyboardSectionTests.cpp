/*
 * Clicks the typing switch while no phone is streaming, and checks that switch and model both stay
 * off.
 */
#include <QCheckBox>

#include "presenting/PresentationFixture.h"
#include "stage/inspector/PhoneKeyboardSection.h"

namespace mirovan {
namespace {

using PhoneKeyboardSectionTest = presentingtest::PresentationFixture;

TEST_F(PhoneKeyboardSectionTest, AFlipTheControllerRefusesLeavesTheSwitchOff) {
    StageModel stage(services());
    PhoneKeyboardSection section(
        PhoneKeyboardSection::Typing{stage.isTypingOnPhone, [&] { stage.toggleTyping(); }}, device);
    EXPECT_FALSE(section.typeOnPhone()->isEnabled());
    // The phone went away between drawing and the click.
    section.typeOnPhone()->setEnabled(true);
    // click() does nothing on a disabled button, hence the forced enabling; it would check the box
    // by itself, so the section must undo that.
    section.typeOnPhone()->click();
    EXPECT_FALSE(stage.isTypingOnPhone.get());
    EXPECT_FALSE(section.typeOnPhone()->isChecked());
    EXPECT_FALSE(section.typeOnPhone()->isEnabled());
}

}  // namespace
}  // namespace mirovan
