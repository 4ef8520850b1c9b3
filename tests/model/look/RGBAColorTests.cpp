/*
 * Checks how a colour is read from and written to hex text and JSON, and how the saturation boost
 * treats luma, limits and alpha.
 */
#include <gtest/gtest.h>

#include "model/look/RGBAColor.h"

namespace mirovan {
namespace {

TEST(RGBAColor, ParsesHexText) {
    const RGBAColor orange{1, 128 / 255.0, 0, 1};
    EXPECT_EQ(RGBAColor::fromHex(" #FF8000 "), orange);
    EXPECT_EQ(RGBAColor::fromHex("ff8000"), orange);
    EXPECT_EQ(RGBAColor::fromHex("F#F8#000"), orange);
    EXPECT_EQ(RGBAColor::fromHex("\u00A0FF8000\t"), orange);
    // The plus sign counts as one of the six characters, leaving 0F, 80 and 00 as the components.
    EXPECT_EQ(RGBAColor::fromHex("+F8000"), (RGBAColor{15 / 255.0, 128 / 255.0, 0, 1}));
    EXPECT_EQ(RGBAColor::fromHex("-00000"), (RGBAColor{0, 0, 0, 1}));
    // These fail by length, by a character that is not a hex digit, by a negative value or by a
    // newline, which is not trimmed.
    for (const char* bad : {"#FFF", "FF80000", "FF80G0", "-00001", "FF8000\n", "", "ÄÄÄ"})
        EXPECT_EQ(RGBAColor::fromHex(bad), std::nullopt) << bad;
}

TEST(RGBAColor, WritesHexWithoutAlpha) {
    EXPECT_EQ((RGBAColor{1, 0.5, 0, 0.3}).hex(), "FF8000");
    // Values outside 0 to 1 are clamped before they are scaled, so they cannot spill into the
    // neighbouring digits.
    EXPECT_EQ((RGBAColor{-0.2, 1.7, 0.0019, 1}).hex(), "00FF00");
    EXPECT_EQ((RGBAColor{std::nan(""), 0.1, 1, 1}).hex(), "001AFF");
}

TEST(RGBAColor, JsonNeedsAllFourComponents) {
    const RGBAColor color{0.25, 0.5, 0.75, 1};
    EXPECT_EQ(writeJson(encodeJson(color)), R"({"alpha":1,"blue":0.75,"green":0.5,"red":0.25})");
    EXPECT_EQ(decodeJson<RGBAColor>(encodeJson(color)), color);
    // All four members are required and must be numbers; there is no default for alpha.
    EXPECT_THROW(decodeJson<RGBAColor>(parseJson(R"({"red":1,"green":1,"blue":1})")), JsonDecodeError);
    EXPECT_THROW(decodeJson<RGBAColor>(parseJson(R"({"red":"1","green":1,"blue":1,"alpha":1})")), JsonDecodeError);
}

TEST(BoostSaturation, SpreadsFromLumaAndClamps) {
    EXPECT_TRUE(boostSaturation({}).empty());
    const auto boosted = boostSaturation({{0.5, 0.5, 0.5, 0.2}, {1, 0, 0, 0}, {0.6, 0.4, 0.4, 1}});
    EXPECT_EQ(boosted[0], (RGBAColor{0.5, 0.5, 0.5, 1}));
    // Spreading by 1.25 pushes red above 1 and the others below 0, and the clamp brings back the
    // same pure red.
    EXPECT_EQ(boosted[1], (RGBAColor{1, 0, 0, 1}));
    const double luma = 0.7152 * 0.4 + 0.2126 * 0.6 + 0.0722 * 0.4;
    // 0.44252 + 0.15748 × 1.25 = 0.63937; components below the luma move down by the same factor.
    EXPECT_DOUBLE_EQ(boosted[2].red, luma + (0.6 - luma) * 1.25);
    EXPECT_DOUBLE_EQ(boosted[2].green, luma + (0.4 - luma) * 1.25);
}

}  // namespace
}  // namespace mirovan
