/*
 * Pins down how the phone's display tweaks are decoded from JSON and turned into shell commands.
 * The first half compares values and command lists directly, so nothing is run there. The
 * RestoreGuard tests start the joined guard script in a real shell through ShellProcess, feed it
 * lines, close its input or signal it, and then compare what it printed. The script waits in a
 * read loop: the line `disarm` ends it quietly, while the end of its input makes it run the
 * restore commands.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "ShellProcess.h"
#include "model/phone/PhoneTweaks.h"
#include "model/phone/ShellQuote.h"

namespace mirovan {
namespace {

// A bad member costs just that member. The unknown text "huge" falls back to system and the string
// "yes" does not count as true, while the valid members beside them are kept. A value that is not
// an object at all throws.
TEST(PhoneTweaks, DecodesMemberByMember) {
    EXPECT_EQ(decodeJson<PhoneTweaks>(Json::object()), PhoneTweaks{});

    const auto tweaks = decodeJson<PhoneTweaks>(parseJson(
        R"({"textSize":"huge","rotation":"landscape","accent":"pink","showsLayoutBounds":"yes","increasesContrast":true})"));
    EXPECT_EQ(tweaks.textSize, PhoneTextSize::system);
    EXPECT_EQ(tweaks.rotation, PhoneRotation::landscape);
    EXPECT_EQ(tweaks.accent, PhoneAccent::pink);
    EXPECT_FALSE(tweaks.showsLayoutBounds);
    EXPECT_TRUE(tweaks.increasesContrast);

    EXPECT_THROW(decodeJson<PhoneTweaks>(Json::array()), JsonDecodeError);
}

TEST(PhoneTweaks, RoundTripsThroughJson) {
    // The members are filled in order, with values that differ from the defaults, so a member
    // dropped on writing or reading would come back as its default and break the equality.
    const PhoneTweaks tweaks{PhoneTextSize::largest, PhoneRotation::portrait, PhoneNavigation::buttons,
                             PhoneAccent::orange, true, true};
    EXPECT_EQ(decodeJson<PhoneTweaks>(encodeJson(tweaks)), tweaks);
    // Defaults are written out instead of being left out, and the keys come in alphabetical order,
    // so the text is stable enough to compare as a whole.
    EXPECT_EQ(writeJson(encodeJson(PhoneTweaks{})),
              R"({"accent":"system","increasesContrast":false,"navigation":"system","rotation":"system",)"
              R"("showsLayoutBounds":false,"textSize":"system"})");
}

// Case counts and differs between the types: an accent is lower case, but the wakefulness text is
// "Dozing" with a capital, so "awake" finds nothing.
TEST(PhoneSettings, RawTextsAreExact) {
    EXPECT_EQ(fromRawText<PhoneAccent>("purple"), PhoneAccent::purple);
    EXPECT_EQ(fromRawText<PhoneAccent>("Purple"), std::nullopt);
    EXPECT_EQ(fromRawText<PhoneAccent>(""), std::nullopt);
    EXPECT_EQ(fromRawText<PhoneBattery>("charging"), PhoneBattery::charging);
    EXPECT_EQ(fromRawText<PhoneWakefulness>("Dozing"), PhoneWakefulness::dozing);
    EXPECT_EQ(fromRawText<PhoneWakefulness>("awake"), std::nullopt);
    PhoneStates states;
    PhoneStates other = states;
    // Negating the current value makes the two differ whatever the default of wifi is.
    other.wifi = !states.wifi;
    EXPECT_NE(states, other);
}

TEST(RestoreGuardScript, JoinsCommandsAfterTheFixedHead) {
    const auto script = PhoneTweaks::restoreGuardScript(
        {{"settings", "delete", "global", "window_animation_scale"}, {"dumpsys", "battery", "reset"}});
    // The order matters. The hang-up signal is ignored before the loop starts, `exit 0` leaves
    // before the commands when the line is exactly `disarm`, and a failed read at the end of input
    // falls through to them. They are joined with semicolons, so a failing command does not stop
    // the next one.
    EXPECT_EQ(script,
              "trap '' HUP; while read -r line; do [ \"$line\" = disarm ] && exit 0; done; "
              "settings delete global window_animation_scale; dumpsys battery reset");
}

TEST(AnimationCommands, SetReadAndRestoreTheThreeScales) {
    const auto slow = animationSettingsCommands(AnimationSpeed::slow10x);
    ASSERT_EQ(slow.size(), 3u);
    EXPECT_EQ(slow[0], (ShellCommand{"settings", "put", "global", "window_animation_scale", "10"}));
    EXPECT_EQ(slow[2], (ShellCommand{"settings", "put", "global", "animator_duration_scale", "10"}));
    // The lists keep the order window, transition, animator, so index 1 is the transition scale,
    // and the last word is the value to set.
    EXPECT_EQ(animationSettingsCommands(AnimationSpeed::off)[1].back(), "0");
    EXPECT_EQ(animationReadCommands()[1], (ShellCommand{"settings", "get", "global", "transition_animation_scale"}));

    // A remembered value came from the phone, so it is quoted into one word.
    const auto restore = animationRestoreCommands({{"window_animation_scale", "0.5; reboot"}});
    // A scale with a remembered value is put back, and one without is deleted so that the phone
    // uses its default again. The expected word includes its own single quotes, which keep the
    // semicolon from starting a second command.
    EXPECT_EQ(restore[0], (ShellCommand{"settings", "put", "global", "window_animation_scale", "'0.5; reboot'"}));
    EXPECT_EQ(restore[1], (ShellCommand{"settings", "delete", "global", "transition_animation_scale"}));
    EXPECT_EQ(restore[2], (ShellCommand{"settings", "delete", "global", "animator_duration_scale"}));
}

TEST(DemoMode, EntersWithTheClockAndLeaves) {
    const auto commands = demoModeCommands(StatusBarClock::nineFortyOne);
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0], (ShellCommand{"settings", "put", "global", "sysui_demo_allowed", "1"}));
    EXPECT_EQ(commands[2], (ShellCommand{"am", "broadcast", "-a", "com.android.systemui.demo", "-e", "command",
                                         "clock", "-e", "hhmm", "0941"}));
    // 19 words are the four of `am broadcast -a` with its action, plus 15 more, which fits five
    // groups of `-e`, key and value.
    EXPECT_EQ(commands[5].size(), 19u);
    EXPECT_EQ(demoModeExitCommands(),
              (ShellCommandList{{"am", "broadcast", "-a", "com.android.systemui.demo", "-e", "command", "exit"}}));
}

// The guard runs on the phone's shell; it is exercised here under the host's POSIX
// shell and under mksh, the shell Android ships.
class RestoreGuard : public testing::TestWithParam<const char*> {
protected:
    // Skipping in SetUp keeps the test body from running, so a host without one of the shells
    // reports a skip instead of a failure to start it.
    void SetUp() override {
        if (!std::filesystem::exists(GetParam()))
            GTEST_SKIP() << GetParam() << " is not installed";
    }
    static std::string script() {
        // The script joins words as they are, so the caller must quote. Unquoted, the apostrophe
        // would open a string and the semicolon would split the command.
        return PhoneTweaks::restoreGuardScript(
            {{"echo", "first"}, {"echo", shellQuoted("it's; second")}, {"echo", "third"}});
    }
};

TEST_P(RestoreGuard, DisarmRunsNothing) {
    test::ShellProcess shell(GetParam(), script());
    // The word `disarmed` comes first to show that the whole line must match, not its beginning.
    // The input is still open when finish() is called, so the exit comes from `disarm` and not
    // from the end of input.
    shell.write("disarmed\nhello\ndisarm\n");
    std::string output;
    EXPECT_EQ(shell.finish(output), 0);
    EXPECT_EQ(output, "");
}

TEST_P(RestoreGuard, ClosedInputRunsTheRestoreListInOrder) {
    test::ShellProcess shell(GetParam(), script());
    shell.write("disarmed\n");
    shell.closeInput();
    std::string output;
    shell.finish(output);
    EXPECT_EQ(output, "first\nit's; second\nthird\n");
}

TEST_P(RestoreGuard, HangUpAloneDoesNotEndIt) {
    test::ShellProcess shell(GetParam(), script());
    // The signal may be sent only after the trap is set. A shell that is already reading has
    // passed that line; an earlier hang-up would end it by the default action.
    ASSERT_TRUE(shell.waitUntilReadingInput());
    shell.signal(SIGHUP);
    shell.write("still here\n");
    shell.closeInput();
    std::string output;
    const int status = shell.finish(output);
    // finish() gives the raw wait status, which is what WIFSIGNALED expects.
    EXPECT_FALSE(WIFSIGNALED(status));
    EXPECT_EQ(output, "first\nit's; second\nthird\n");
}

INSTANTIATE_TEST_SUITE_P(Shells, RestoreGuard, testing::Values("/bin/sh", "/usr/bin/mksh"));

}  // namespace
}  // namespace mirovan
