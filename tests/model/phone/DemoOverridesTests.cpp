#include <gtest/gtest.h>

#include "model/phone/DemoOverrides.h"

namespace mirovan {
namespace {

std::vector<std::pair<std::string, std::optional<std::string>>> byId(const std::vector<WantedOverride>& wanted) {
    std::vector<std::pair<std::string, std::optional<std::string>>> pairs;
    for (const auto& entry : wanted)
        pairs.emplace_back(entry.override->id, entry.value);
    return pairs;
}

TEST(DemoOverrides, TweaksGiveTheirValuesInOrderAndSystemPutsEachBack) {
    using Pairs = std::vector<std::pair<std::string, std::optional<std::string>>>;
    const auto none = std::nullopt;
    EXPECT_EQ(byId(tweakOverrides({})), (Pairs{{"system.font_scale", none},
                                               {"system.accelerometer_rotation", none},
                                               {"system.user_rotation", none},
                                               {"navigation", none},
                                               {"secure.theme_customization_overlay_packages", none},
                                               {"layoutBounds", none}}));
    const PhoneTweaks tweaks{PhoneTextSize::larger,   PhoneRotation::landscape, PhoneNavigation::buttons,
                             PhoneAccent::green,      true,                     true};
    EXPECT_EQ(byId(tweakOverrides(tweaks)),
              (Pairs{{"system.font_scale", "1.3"},
                     {"system.accelerometer_rotation", "0"},
                     {"system.user_rotation", "1"},
                     {"navigation", "com.android.internal.systemui.navbar.threebutton"},
                     {"secure.theme_customization_overlay_packages", accentOverlayJSON(PhoneAccent::green)},
                     {"layoutBounds", "true"}}));

    const std::pair<PhoneTextSize, const char*> sizes[] = {
        {PhoneTextSize::small, "0.85"}, {PhoneTextSize::large, "1.15"}, {PhoneTextSize::largest, "1.5"}};
    for (const auto& [size, scale] : sizes)
        EXPECT_EQ(tweakOverrides({.textSize = size})[0].value, scale);
    const auto portrait = tweakOverrides({.rotation = PhoneRotation::portrait});
    EXPECT_EQ(portrait[1].value, "0");
    EXPECT_EQ(portrait[2].value, "0");
    EXPECT_EQ(tweakOverrides({.navigation = PhoneNavigation::gestures})[3].value,
              "com.android.internal.systemui.navbar.gestural");
}

TEST(DemoOverrides, QuietSilencesHeadsUpThenTheNotificationVolume) {
    using Pairs = std::vector<std::pair<std::string, std::optional<std::string>>>;
    EXPECT_EQ(byId(quietOverrides(true)), (Pairs{{"global.heads_up_notifications_enabled", "0"},
                                                 {"notificationVolume", "0"}}));
    EXPECT_EQ(byId(quietOverrides(false)), (Pairs{{"global.heads_up_notifications_enabled", std::nullopt},
                                                  {"notificationVolume", std::nullopt}}));
}

}  // namespace
}  // namespace mirovan
