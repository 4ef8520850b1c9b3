/*
 * Pins down, with plain strings and no phone, the shell argument lists that restart an app, revoke
 * its permissions and set night mode, and the parsers that read permissions and the foreground app
 * out of dump text. Command lists are compared whole, so word order, quoting and command order are
 * all part of the contract.
 */
#include <gtest/gtest.h>

#include "model/phone/AndroidAppCommands.h"
#include "model/phone/AndroidButton.h"
#include "model/phone/DeviceAppearance.h"

namespace mirovan {
namespace {

TEST(AndroidAppCommands, BuildersQuoteThePackage) {
    // Order matters: the stop has to come first, or it would end the app that monkey has just
    // launched. Only the package is quoted; the fixed words stay bare, each as its own argument.
    EXPECT_EQ(restartAppCommands("com.x.y"),
              (ShellCommandList{{"am", "force-stop", "'com.x.y'"},
                                {"monkey", "-p", "'com.x.y'", "-c", "android.intent.category.LAUNCHER", "1"}}));
    // Each permission yields a revoke followed by a clearing of its flags, in the order given, so
    // two permissions make four commands.
    EXPECT_EQ(revokePermissionsCommands("com.x.y", {"android.permission.CAMERA", "b"}),
              (ShellCommandList{{"pm", "revoke", "'com.x.y'", "'android.permission.CAMERA'"},
                                {"pm", "clear-permission-flags", "'com.x.y'", "'android.permission.CAMERA'", "user-set",
                                 "user-fixed"},
                                {"pm", "revoke", "'com.x.y'", "'b'"},
                                {"pm", "clear-permission-flags", "'com.x.y'", "'b'", "user-set", "user-fixed"}}));
    EXPECT_TRUE(revokePermissionsCommands("com.x.y", {}).empty());
}

TEST(AndroidAppCommands, RuntimePermissionsOnlyFromRuntimeSections) {
    // INTERNET is granted but sits under install permissions, and CAMERA is in the right section
    // but not granted, so neither counts.
    EXPECT_TRUE(parseRuntimePermissions("    install permissions:\n"
                                        "      android.permission.INTERNET: granted=true\n"
                                        "    runtime permissions:\n"
                                        "      android.permission.CAMERA: granted=false, flags=[ USER_SET ]\n")
                    .empty());
    // The blank line does not end a section, so CAMERA is still read, but "User 10:" does, so
    // READ_CONTACTS is skipped until the next header. CAMERA is granted twice yet returned once,
    // and the result is sorted rather than in dump order.
    const auto granted = parseRuntimePermissions("  User 0:\n"
                                                 "    runtime permissions:\n"
                                                 "      android.permission.RECORD_AUDIO: granted=true\n"
                                                 "\n"
                                                 "      android.permission.CAMERA: granted=true, flags=[ ]\n"
                                                 "  User 10:\n"
                                                 "      android.permission.READ_CONTACTS: granted=true\n"
                                                 "    runtime permissions:\r\n"
                                                 "      android.permission.CAMERA: granted=true\r\n");
    EXPECT_EQ(granted, (std::vector<std::string>{"android.permission.CAMERA", "android.permission.RECORD_AUDIO"}));

    // A dump that names no permission in a line of its own adds nothing to the commands.
    EXPECT_EQ(parseRuntimePermissions("    runtime permissions:\n"
                                      "      x;reboot: granted=true\n"
                                      "      $(rm -rf /): granted=true\n"
                                      "      com.example.permission._PUSH: granted=true\n"
                                      "      .CAMERA: granted=true\n"),
              std::vector<std::string>{"com.example.permission._PUSH"});
}

TEST(AndroidAppCommands, ForegroundAppFromTheFirstMarkedLine) {
    EXPECT_EQ(parseForegroundApp("  topResumedActivity=ActivityRecord{5c3 u0 com.example.app/.MainActivity t42}\n"),
              "com.example.app");
    // Both markers are recognised and the earlier line wins, whichever marker it carries.
    EXPECT_EQ(parseForegroundApp("    mResumedActivity: ActivityRecord{1 u0 org.b/.X t1}\n"
                                 "  topResumedActivity=ActivityRecord{2 u0 com.a/.Y t2}\n"),
              "org.b");
    // A marker without an activity record gives the same result as an empty dump.
    EXPECT_EQ(parseForegroundApp("topResumedActivity=null\n"), std::nullopt);
    EXPECT_EQ(parseForegroundApp(""), std::nullopt);
}

TEST(PhoneButtonsAndAppearance, KeyCodesAndNightMode) {
    EXPECT_EQ(androidKeyCode(AndroidButton::recents), 187);
    EXPECT_EQ(androidKeyCode(AndroidButton::volumeUp), 24);
    EXPECT_EQ(nightModeArguments(DeviceAppearance::dark), (ShellCommand{"cmd", "uimode", "night", "yes"}));
    EXPECT_EQ(nightModeArguments(DeviceAppearance::light).back(), "no");
    EXPECT_EQ(fromRawText<DeviceAppearance>("dark"), DeviceAppearance::dark);
    // Raw text is matched with its case, so "Dark" names no appearance.
    EXPECT_EQ(fromRawText<DeviceAppearance>("Dark"), std::nullopt);
}

}  // namespace
}  // namespace mirovan
