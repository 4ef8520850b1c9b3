#include <gtest/gtest.h>

#include "model/look/CutoutPath.h"
#include "model/phone/DisplayCutout.h"
#include "model/phone/DisplayOverride.h"
#include "model/phone/IPhoneDisplay.h"
#include "model/phone/PixelSize.h"
#include "model/phone/ScreenRotation.h"

namespace mirovan {
namespace {

TEST(CutoutPath, Tokens) {
    EXPECT_EQ(tokenizeCutoutSpec("M0,-24h10e-1"), (std::vector<std::string>{"M", "0", "-24", "h", "10e-1"}));
    EXPECT_EQ(tokenizeCutoutSpec("1-2 1e-5E"), (std::vector<std::string>{"1", "-2", "1e-5", "E"}));
}

TEST(CutoutPath, Bounds) {
    struct Case {
        const char* spec;
        std::optional<Rect> bounds;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {" ,, ", std::nullopt},
        {"10 20 30 40", Rect{{10, 20}, {20, 20}}},
        {"M 0,0 h -50 v 60 h 100 v -60 z", Rect{{-50, 0}, {100, 60}}},
        {"M -35,40 a 35,35 0 1 0 70,0 a 35,35 0 1 0 -70,0 Z", Rect{{-35, 5}, {70, 70}}},
        {"M 10 10 z l 5 5", Rect{{10, 10}, {5, 5}}},  // relative after z starts at the subpath
        {"M 5 5", Rect{{5, 5}, {0, 0}}},
        {"M 10", std::nullopt},
        {"M 0 0 L 4 4 X 9 9", Rect{{0, 0}, {4, 4}}},
        {"M 0 0 C 1 -2 3 4 2 2 Q 8 1 6 0", Rect{{0, -2}, {8, 6}}},
        {"M 0 0 L 1e-400 5", Rect{{0, 0}, {0, 5}}},  // read like the skin layouts read it
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutoutPathFromSpec(c.spec), c.bounds) << c.spec;
}

TEST(ScreenRotation, ParsesAndOrients) {
    EXPECT_EQ(parseScreenRotation("x mCurrentOrientation=3 y"), ScreenRotation::threeQuarters);
    EXPECT_EQ(parseScreenRotation("mCurrentOrientation=4"), std::nullopt);
    EXPECT_EQ(parseScreenRotation("mCurrentOrientation="), std::nullopt);
    EXPECT_EQ(orientedAspect(ScreenRotation::quarter, 0), 0);
    EXPECT_EQ(orientedAspect(ScreenRotation::quarter, 0.5), 2);
    EXPECT_EQ(orientedAspect(ScreenRotation::half, 0.5), 0.5);
    EXPECT_EQ(orientedSize(ScreenRotation::threeQuarters, 3, 4), (Size{4, 3}));
    EXPECT_THROW(decodeJson<ScreenRotation>(Json(4)), JsonDecodeError);
}

TEST(DisplayCutout, ParsesTheCutoutLine) {
    const auto centred = DisplayCutout::parse(
        "DisplayCutout{physicalDisplayWidth=1080 density={2.625} cutoutSpec={M 0,0 h -40 v 40 h 80 v -40 z @dp}}");
    ASSERT_TRUE(centred);
    EXPECT_DOUBLE_EQ(centred->centerX, 0.5);
    EXPECT_DOUBLE_EQ(centred->width, 80 * 2.625 / 1080);
    EXPECT_DOUBLE_EQ(centred->centerY, 20 * 2.625 / 1080);

    const auto left = DisplayCutout::parse("physicalDisplayWidth=1000 density={3} cutoutSpec={M 100,0 h 50 v 50 h -50 z @left@dp}");
    ASSERT_TRUE(left);
    EXPECT_DOUBLE_EQ(left->centerX, 125 * 3 / 1000.0);

    const auto pixels = DisplayCutout::parse("physicalDisplayWidth=1000 density={3} cutoutSpec={M 0,0 h 10 v 10 @bind M 0,0 h 900 v 900}");
    ASSERT_TRUE(pixels);
    EXPECT_DOUBLE_EQ(pixels->width, 0.01);  // no "@dp": pixels; only the first path counts

    for (const char* bad : {"cutoutSpec={M 0 0 h 10}", "physicalDisplayWidth=0 cutoutSpec={M 0 0 h 10}",
                            "physicalDisplayWidth=1080 cutoutSpec={}", "physicalDisplayWidth=1080 cutoutSpec={M 5 5}"})
        EXPECT_EQ(DisplayCutout::parse(bad), std::nullopt) << bad;
}

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(DisplayCutout, RectFollowsTheRotation) {
    DisplayCutout cutout{0.5, 0.02, 0.1, 0.03, ScreenRotation::natural};
    expectNear(cutout.rect(400, 880), Rect{{180, 2}, {40, 12}});
    cutout.rotation = ScreenRotation::quarter;
    expectNear(cutout.rect(880, 400), Rect{{2, 180}, {12, 40}});
    cutout.rotation = ScreenRotation::half;
    expectNear(cutout.rect(400, 880), Rect{{180, 866}, {40, 12}});
    cutout.rotation = ScreenRotation::threeQuarters;
    expectNear(cutout.rect(880, 400), Rect{{866, 180}, {12, 40}});
    EXPECT_EQ(decodeJson<DisplayCutout>(parseJson(R"({"centerX":1,"centerY":2,"width":3,"height":4,"rotation":"x"})")).rotation,
              ScreenRotation::natural);
    EXPECT_EQ(decodeJson<DisplayCutout>(encodeJson(cutout)), cutout);
    EXPECT_THROW(decodeJson<DisplayCutout>(parseJson(R"({"centerX":1,"centerY":2,"width":3})")), JsonDecodeError);
}

TEST(PixelSize, ParsesWidthByHeight) {
    EXPECT_EQ(PixelSize::parse("1080x2400"), (PixelSize{1080, 2400}));
    EXPECT_EQ(PixelSize::parse(" 1080 x 2400 "), (PixelSize{1080, 2400}));
    EXPECT_EQ(PixelSize::parse("1080xabcx2400"), (PixelSize{1080, 2400}));
    for (const char* bad : {"1080x0", "1080x2400x3", "1080", "1080X2400"})
        EXPECT_EQ(PixelSize::parse(bad), std::nullopt) << bad;
}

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

TEST(IPhoneDisplay, MatchesVideoSizes) {
    struct Case {
        double width, height;
        const char* id;
    };
    const Case cases[] = {
        {2796, 1290, "16-plus"}, {1286, 2800, "16-plus"},   {1294.4, 2799.6, "16-plus"},
        {1320, 2868, "17-pro-max"}, {1206, 2622, "17"},     {1080, 1920, "8-plus"},
        {1082, 1918, "8-plus"},  {1080, 2340, "13-mini"},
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
