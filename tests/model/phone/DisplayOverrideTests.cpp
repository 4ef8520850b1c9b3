#include <gtest/gtest.h>

#include "model/phone/DisplayOverride.h"

namespace mirovan {
namespace {

TEST(DisplayOverride, ReadsTheWindowManager) {
    const auto plain = DisplayOverride::parse("Physical size: 1080x2400", "Physical density: 420");
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, (DisplayReading{{1080, 2400}, 420, {}}));
    EXPECT_EQ(DisplayOverride::commands(plain->current),
              (ShellCommandList{{"wm", "size", "reset"}, {"wm", "density", "reset"}}));

    const auto overridden = DisplayOverride::parse("Physical size: 1080x2400\nOverride size: 720x1600\n",
                                                   "Physical density: 420\r\nOverride density: 320");
    ASSERT_TRUE(overridden);
    EXPECT_EQ(DisplayOverride::commands(overridden->current),
              (ShellCommandList{{"wm", "size", "720x1600"}, {"wm", "density", "320"}}));

    EXPECT_EQ(DisplayOverride::parse("Physical sizes: 1080x2400", "Physical density: 420"), std::nullopt);
    EXPECT_EQ(DisplayOverride::parse("Physical size: 1080x2400", "Physical density: "), std::nullopt);
    EXPECT_EQ(DisplayOverride::parse("Physical size: 1080x2400", "Physical density: high"), std::nullopt);
    EXPECT_EQ(DisplayOverride::parse("Physical size: 1080x2400", "Physical density: +-420"), std::nullopt);
}

TEST(DisplayOverride, ScreenProfiles) {
    struct Case {
        PixelSize physical;
        int64_t density;
        ScreenProfile profile;
        std::optional<DisplayOverride> expected;
    };
    const Case cases[] = {
        {{1080, 2400}, 420, ScreenProfile::native, std::nullopt},
        {{1080, 2400}, 420, ScreenProfile::largePhone, DisplayOverride{std::nullopt, 357}},
        {{1080, 2400}, 420, ScreenProfile::foldable, DisplayOverride{PixelSize{2316, 2400}, 435}},
        {{1080, 2400}, 420, ScreenProfile::tablet, DisplayOverride{PixelSize{1500, 2400}, 300}},
        {{2400, 1080}, 420, ScreenProfile::tablet, DisplayOverride{PixelSize{1500, 2400}, 300}},
        {{1080, 2340}, 440, ScreenProfile::largePhone, DisplayOverride{std::nullopt, 374}},
        {{1080, 2340}, 440, ScreenProfile::foldable, DisplayOverride{PixelSize{2258, 2340}, 424}},
        {{1080, 2340}, 440, ScreenProfile::tablet, DisplayOverride{PixelSize{1462, 2340}, 292}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayOverride(c.profile, {c.physical, c.density, {}}), c.expected) << rawText(c.profile);
    const DisplayOverride partial{std::nullopt, 320};
    EXPECT_EQ(writeJson(encodeJson(partial)), R"({"density":320})");
    EXPECT_EQ(decodeJson<DisplayOverride>(encodeJson(DisplayOverride{PixelSize{1, 2}, 3})),
              (DisplayOverride{PixelSize{1, 2}, 3}));
}

}  // namespace
}  // namespace mirovan
