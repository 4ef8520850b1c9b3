#include <gtest/gtest.h>

#include "model/phone/IPhoneDisplay.h"

namespace mirovan {
namespace {

TEST(IPhoneDisplay, MatchesVideoSizes) {
    struct Case {
        double width, height;
        const char* id;
    };
    const Case cases[] = {
        {2796, 1290, "16-plus"}, {1286, 2800, "16-plus"}, {1294.4, 2799.6, "16-plus"}, {1320, 2868, "17-pro-max"},
        {1206, 2622, "17"},      {1080, 1920, "8-plus"},  {1082, 1918, "8-plus"},      {1080, 2340, "13-mini"},
    };
    for (const auto& c : cases) {
        const auto display = IPhoneDisplay::matching(c.width, c.height);
        ASSERT_TRUE(display) << c.width << "x" << c.height;
        EXPECT_EQ(display->id, c.id);
    }
    EXPECT_NE(IPhoneDisplay::matching(1295, 2796).value_or(IPhoneDisplay{}).id, "16-plus");
    EXPECT_EQ(IPhoneDisplay::matching(1000, 2000), std::nullopt);
    EXPECT_EQ(IPhoneDisplay::forVideoSize(1000, 2000).id, "16");
    EXPECT_EQ(IPhoneDisplay::forVideoSize(1000, 1600).id, "se");
    EXPECT_EQ(IPhoneDisplay::forVideoSize(0, 0).id, "se");
    EXPECT_EQ(IPhoneDisplay::withID("16")->name, "iPhone 14 Pro \u2013 16");
    EXPECT_EQ(IPhoneDisplay::withID("17e"), std::nullopt);
}

}  // namespace
}  // namespace mirovan
