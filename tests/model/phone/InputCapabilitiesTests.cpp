#include <gtest/gtest.h>

#include "model/phone/InputCapabilities.h"

namespace mirovan {
namespace {

using K = PhoneKey;

TEST(InputCapabilities, FirstMatchingRowWins) {
    struct Case {
        PhoneInputState state;
        InputCapabilities expected;
    };
    const Case cases[] = {
        // Connecting with a session object around is still disconnected.
        {{.isStreaming = false, .hasAndroidSession = true}, {}},
        {{.isStreaming = true, .hasSimulatorSession = true, .hasAndroidSession = true},
         {ControlKind::simulator, true, true, {K::home, K::recents, K::enter, K::delete_}, false}},
        {{.isStreaming = true, .isMirroring = true, .accessibilityTrusted = true},
         {ControlKind::mirroring, true, true, {K::home, K::recents, K::spotlight, K::enter, K::delete_}, false}},
        {{.isStreaming = true, .isMirroring = true}, {ControlKind::mirroring, false, false, {}, false}},
        {{.isStreaming = true, .isShowingCabledIPhone = true, .hasAndroidSession = true},
         {ControlKind::iPhoneViewOnly, false, false, {}, false}},
        {{.isStreaming = true, .hasAndroidSession = true},
         {ControlKind::android, true, true, {K::back, K::home, K::recents, K::enter, K::delete_}, true}},
        {{.isStreaming = true}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(inputCapabilities(cases[i].state), cases[i].expected) << "case " << i;
}

TEST(PhoneKey, NamesRoundTrip) {
    for (PhoneKey key : allPhoneKeys)
        EXPECT_EQ(phoneKeyNamed(phoneKeyName(key)), key);
    EXPECT_EQ(phoneKeyName(K::delete_), "delete");
    EXPECT_EQ(phoneKeyNamed("Home"), std::nullopt);
}

TEST(PhoneKey, AndroidPressesEveryKeyButSpotlight) {
    const std::pair<PhoneKey, std::optional<int32_t>> codes[] = {
        {K::back, 4}, {K::home, 3}, {K::recents, 187}, {K::spotlight, std::nullopt}, {K::enter, 66}, {K::delete_, 67}};
    for (const auto& [key, code] : codes)
        EXPECT_EQ(androidKeyCode(key), code) << phoneKeyName(key);
}

}  // namespace
}  // namespace mirovan
