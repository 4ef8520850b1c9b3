#include <gtest/gtest.h>

#include "model/phone/DisplayCutout.h"

namespace mirovan {
namespace {

TEST(DisplayCutout, ParsesTheCutoutLine) {
    const auto centred = DisplayCutout::parse(
        "DisplayCutout{physicalDisplayWidth=1080 density={2.625} cutoutSpec={M 0,0 h -40 v 40 h 80 v -40 z @dp}}");
    ASSERT_TRUE(centred);
    EXPECT_DOUBLE_EQ(centred->centerX, 0.5);
    EXPECT_DOUBLE_EQ(centred->width, 80 * 2.625 / 1080);
    EXPECT_DOUBLE_EQ(centred->centerY, 20 * 2.625 / 1080);

    const auto left =
        DisplayCutout::parse("physicalDisplayWidth=1000 density={3} cutoutSpec={M 100,0 h 50 v 50 h -50 z @left@dp}");
    ASSERT_TRUE(left);
    EXPECT_DOUBLE_EQ(left->centerX, 125 * 3 / 1000.0);

    const auto pixels = DisplayCutout::parse(
        "physicalDisplayWidth=1000 density={3} cutoutSpec={M 0,0 h 10 v 10 @bind M 0,0 h 900 v 900}");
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
    EXPECT_EQ(decodeJson<DisplayCutout>(parseJson(R"({"centerX":1,"centerY":2,"width":3,"height":4,"rotation":"x"})"))
                  .rotation,
              ScreenRotation::natural);
    EXPECT_EQ(decodeJson<DisplayCutout>(encodeJson(cutout)), cutout);
    EXPECT_THROW(decodeJson<DisplayCutout>(parseJson(R"({"centerX":1,"centerY":2,"width":3})")), JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
