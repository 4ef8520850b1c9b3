#include <gtest/gtest.h>

#include "model/phone/AndroidPackageName.h"
#include "model/phone/DeviceOverride.h"

namespace mirovan {
namespace {

using Commands = ShellCommandList;

TEST(DeviceOverride, SettingReadsParsesAndDeletesWhenThereWasNoValue) {
    const auto& font = DeviceOverride::fontScale();
    EXPECT_EQ(font.id, "system.font_scale");
    EXPECT_EQ(font.read, (ShellCommand{"settings", "get", "system", "font_scale"}));
    EXPECT_EQ(font.parse(" 1.15\r\n"), "1.15");
    EXPECT_EQ(font.parse("null\n"), std::nullopt);
    EXPECT_EQ(font.parse("\n"), std::nullopt);
    EXPECT_EQ(font.apply("1.3"), (Commands{{"settings", "put", "system", "font_scale", "'1.3'"}}));
    EXPECT_EQ(font.restore("1"), (Commands{{"settings", "put", "system", "font_scale", "'1'"}}));
    EXPECT_EQ(font.restore(std::nullopt), (Commands{{"settings", "delete", "system", "font_scale"}}));
}

TEST(DeviceOverride, AppLocaleQuotesPackageAndLocalesAndRestoresToTheSystemLanguage) {
    const auto locale = DeviceOverride::appLocale("com.example.app; reboot");
    EXPECT_EQ(locale.id, "appLocale:com.example.app; reboot");
    EXPECT_EQ(locale.read, (ShellCommand{"cmd", "locale", "get-app-locales", "'com.example.app; reboot'"}));
    EXPECT_EQ(locale.apply("de-DE"),
              (Commands{{"cmd", "locale", "set-app-locales", "'com.example.app; reboot'", "--locales", "'de-DE'"}}));
    EXPECT_EQ(locale.restore(std::nullopt).front().back(), "''");

    EXPECT_EQ(locale.parse("Locales for com.x for user 0 are [fr-FR,de-DE]\n"), "fr-FR,de-DE");
    EXPECT_EQ(locale.parse("[a] are []"), "");
    EXPECT_EQ(locale.parse("are ] ["), std::nullopt);
    EXPECT_EQ(locale.parse("no brackets"), std::nullopt);
}

TEST(DeviceOverride, ForIDFindsCatalogueEntriesAndCheckedAppLanguages) {
    EXPECT_EQ(DeviceOverride::forID("system.font_scale")->id, "system.font_scale");
    EXPECT_EQ(DeviceOverride::forID("wifi")->id, "wifi");
    EXPECT_EQ(DeviceOverride::forID("appLocale:com.example.app")->read.back(), "'com.example.app'");
    EXPECT_FALSE(DeviceOverride::forID("Navigation"));
    EXPECT_FALSE(DeviceOverride::forID("global.unknown_key"));
    // Ids come back from the settings file: a package outside the grammar is refused.
    EXPECT_FALSE(DeviceOverride::forID("appLocale:com.example.app; reboot"));
    EXPECT_FALSE(DeviceOverride::forID("appLocale:"));
}

TEST(DeviceOverride, CatalogueCommandsByCase) {
    const auto& navigation = DeviceOverride::navigation();
    EXPECT_EQ(navigation.parse("[ ] com.android.internal.systemui.navbar.gestural\n"
                               "[x] com.android.internal.systemui.navbar.threebutton\n"),
              "com.android.internal.systemui.navbar.threebutton");
    EXPECT_EQ(navigation.parse("[x] com.android.theme.font\n"), std::nullopt);
    EXPECT_EQ(navigation.restore(std::nullopt), Commands{});

    EXPECT_EQ(DeviceOverride::layoutBounds().restore(std::nullopt),
              (Commands{{"setprop", "debug.layout", "'false'"}, {"service", "call", "activity", "1599295570"}}));

    const auto& dnd = DeviceOverride::doNotDisturb();
    EXPECT_EQ(dnd.parse("2\n"), "2");
    EXPECT_EQ(dnd.parse("null"), std::nullopt);
    EXPECT_EQ(dnd.restore("2"), (Commands{{"cmd", "notification", "set_dnd", "none"}}));
    EXPECT_EQ(dnd.restore("7"), (Commands{{"cmd", "notification", "set_dnd", "off"}}));
    EXPECT_EQ(dnd.restore(std::nullopt), (Commands{{"cmd", "notification", "set_dnd", "off"}}));

    EXPECT_EQ(DeviceOverride::notificationVolume().restore(std::nullopt), Commands{});
    EXPECT_EQ(parseNotificationVolume("volume is x; volume is 7 in range [0..15]"), "7");
    EXPECT_EQ(parseNotificationVolume("muted"), std::nullopt);
    EXPECT_EQ(notificationVolumeCommand("0").back(), "'0'");

    const auto& battery = DeviceOverride::battery();
    EXPECT_EQ(battery.apply("charging"), (Commands{{"dumpsys", "battery", "set", "ac", "1"},
                                                   {"dumpsys", "battery", "set", "status", "2"},
                                                   {"dumpsys", "battery", "set", "level", "64"}}));
    EXPECT_EQ(battery.apply("critical").back(), (ShellCommand{"dumpsys", "battery", "set", "level", "4"}));
    EXPECT_EQ(battery.apply("Full"), (Commands{{"dumpsys", "battery", "reset"}}));
    EXPECT_EQ(battery.restore("full"), (Commands{{"dumpsys", "battery", "reset"}}));

    EXPECT_EQ(DeviceOverride::batterySaver().parse("null"), "0");
    EXPECT_EQ(DeviceOverride::batterySaver().restore(std::nullopt).front().back(), "'0'");

    const auto& data = DeviceOverride::mobileData();
    EXPECT_EQ(data.parse("0\n"), "0");
    EXPECT_EQ(data.parse("null"), "1");
    EXPECT_EQ(data.parse(""), "1");
    EXPECT_EQ(data.apply("0"), (Commands{{"svc", "data", "disable"}}));
    EXPECT_EQ(data.restore(std::nullopt), (Commands{{"svc", "data", "enable"}}));
    EXPECT_EQ(DeviceOverride::wifi().restore("0"), (Commands{{"svc", "wifi", "disable"}}));
}

TEST(DeviceOverride, AccentOverlayJSON) {
    EXPECT_EQ(accentOverlayJSON(PhoneAccent::system), std::nullopt);
    EXPECT_EQ(accentOverlayJSON(PhoneAccent::red),
              "{\"android.theme.customization.system_palette\":\"D93025\","
              "\"android.theme.customization.color_source\":\"preset\","
              "\"android.theme.customization.theme_style\":\"TONAL_SPOT\"}");
}

TEST(AndroidPackageName, Grammar) {
    for (const char* good : {"com.example.app", "a.b", "org.x_y.Z9"})
        EXPECT_TRUE(isAndroidPackageName(good)) << good;
    for (const char* bad : {"", "app", "com.", ".com.x", "com..x", "com.1x", "com.example.app; reboot", "com.ex-ample",
                            "com.exämple"})
        EXPECT_FALSE(isAndroidPackageName(bad)) << bad;
}

}  // namespace
}  // namespace mirovan
