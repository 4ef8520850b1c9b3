/*
 * Pins which refusal an agent reads when a phone cannot do what a tool asks. A reason that lies in
 * the connection wins over the tool's own sentence, which appears only when the phone can
 * otherwise be driven.
 */
#include <gtest/gtest.h>

#include "agent/tools/phone/PhoneGuard.h"

namespace mirovan {
namespace {

TEST(PhoneGuard, UndrivablePhonesSayWhyWhateverTheTool) {
    const auto untrusted = inputCapabilities({.isStreaming = true, .isMirroring = true});
    const auto cable = inputCapabilities({.isStreaming = true, .isShowingCabledIPhone = true});
    const auto none = inputCapabilities({});
    // Two different sentences go in and the same answers must come out, which shows that the
    // tool's own text is not used for these phones.
    for (const char* own : {"This phone cannot be tapped.", "This phone has no keys to press."}) {
        EXPECT_EQ(phoneGuard(untrusted, false, own)->joinedText(),
                  "Mirovan needs Accessibility access to control iPhone Mirroring. Ask the user to allow Mirovan "
                  "in System Settings \u203a Privacy & Security \u203a Accessibility.");
        EXPECT_TRUE(phoneGuard(cable, false, own)->joinedText().starts_with("This iPhone is connected by cable"));
        EXPECT_EQ(phoneGuard(none, false, own)->joinedText(), "No phone is connected. Ask the user to connect one.");
        EXPECT_TRUE(phoneGuard(none, false, own)->isError);
    }
    const auto android = inputCapabilities({.isStreaming = true, .hasAndroidSession = true});
    // An empty result means the tap may go ahead.
    EXPECT_FALSE(tapRefusal(android));
    EXPECT_EQ(phoneGuard(android, false, "This phone does not accept typing.")->joinedText(),
              "This phone does not accept typing.");
    EXPECT_EQ(tapRefusal(none)->joinedText(), "No phone is connected. Ask the user to connect one.");
}

}  // namespace
}  // namespace mirovan
