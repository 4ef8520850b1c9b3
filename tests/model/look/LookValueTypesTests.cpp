/*
 * Checks the small value types of a look together: colours, the generic frame style, the frame
 * selection and the enums. Most cases go through JSON, where the types differ in strictness.
 * Colours and enums throw on bad input, while a frame style repairs its members and a frame
 * selection treats unknown text as automatic.
 */
#include <gtest/gtest.h>

#include "model/look/FrameSelection.h"
#include "model/look/GenericFrameStyle.h"
#include "model/look/LookEnums.h"
#include "model/look/RGBAColor.h"

namespace mirovan {
namespace {

TEST(RGBAColor, ParsesHexText) {
    const RGBAColor orange{1, 128 / 255.0, 0, 1};
    EXPECT_EQ(RGBAColor::fromHex(" #FF8000 "), orange);
    EXPECT_EQ(RGBAColor::fromHex("ff8000"), orange);
    // A # is dropped wherever it stands, not just in front.
    EXPECT_EQ(RGBAColor::fromHex("F#F8#000"), orange);
    EXPECT_EQ(RGBAColor::fromHex("\u00A0FF8000\t"), orange);
    // A leading sign takes one of the six places: +F8000 is read as 0F8000, so red is 15. Minus
    // zero is still black, but -00001 below is negative and fails.
    EXPECT_EQ(RGBAColor::fromHex("+F8000"), (RGBAColor{15 / 255.0, 128 / 255.0, 0, 1}));
    EXPECT_EQ(RGBAColor::fromHex("-00000"), (RGBAColor{0, 0, 0, 1}));
    // Three-digit shorthand is not expanded, and a newline is not trimmed as a tab is. "ÄÄÄ" is
    // six bytes in UTF-8, so a byte count alone would let it through.
    for (const char* bad : {"#FFF", "FF80000", "FF80G0", "-00001", "FF8000\n", "", "ÄÄÄ"})
        EXPECT_EQ(RGBAColor::fromHex(bad), std::nullopt) << bad;
}

TEST(RGBAColor, WritesHexWithoutAlpha) {
    // 0.5 × 255 = 127.5 rounds up to 128, which is 80 in hex.
    EXPECT_EQ((RGBAColor{1, 0.5, 0, 0.3}).hex(), "FF8000");
    // Components are clamped to 0 to 1 first, and 0.0019 × 255 = 0.48 rounds down to 00.
    EXPECT_EQ((RGBAColor{-0.2, 1.7, 0.0019, 1}).hex(), "00FF00");
    // NaN is written as 00; 0.1 × 255 = 25.5 rounds up to 26, which is 1A.
    EXPECT_EQ((RGBAColor{std::nan(""), 0.1, 1, 1}).hex(), "001AFF");
}

TEST(RGBAColor, JsonNeedsAllFourComponents) {
    const RGBAColor color{0.25, 0.5, 0.75, 1};
    // The writer puts the keys in alphabetical order, so alpha comes first.
    EXPECT_EQ(writeJson(encodeJson(color)), R"({"alpha":1,"blue":0.75,"green":0.5,"red":0.25})");
    EXPECT_EQ(decodeJson<RGBAColor>(encodeJson(color)), color);
    // A missing alpha is not taken as opaque, and the string "1" is not converted to a number.
    EXPECT_THROW(decodeJson<RGBAColor>(parseJson(R"({"red":1,"green":1,"blue":1})")), JsonDecodeError);
    EXPECT_THROW(decodeJson<RGBAColor>(parseJson(R"({"red":"1","green":1,"blue":1,"alpha":1})")), JsonDecodeError);
}

TEST(BoostSaturation, SpreadsFromLumaAndClamps) {
    EXPECT_TRUE(boostSaturation({}).empty());
    const auto boosted = boostSaturation({{0.5, 0.5, 0.5, 0.2}, {1, 0, 0, 0}, {0.6, 0.4, 0.4, 1}});
    // Grey equals its own luma, so only its alpha changes: results are opaque whatever the input's
    // alpha was.
    EXPECT_EQ(boosted[0], (RGBAColor{0.5, 0.5, 0.5, 1}));
    // Pure red has a luma of 0.2126, so red would become about 1.197 and green about -0.053
    // without the clamp.
    EXPECT_EQ(boosted[1], (RGBAColor{1, 0, 0, 1}));
    // The luma is 0.44252, which moves red from 0.6 to about 0.639 and green from 0.4 to about
    // 0.389.
    const double luma = 0.7152 * 0.4 + 0.2126 * 0.6 + 0.0722 * 0.4;
    EXPECT_DOUBLE_EQ(boosted[2].red, luma + (0.6 - luma) * 1.25);
    EXPECT_DOUBLE_EQ(boosted[2].green, luma + (0.4 - luma) * 1.25);
}

TEST(GenericFrameStyle, DecodesLenientlyAndClamps) {
    EXPECT_EQ(decodeJson<GenericFrameStyle>(parseJson(R"({"bezel":30})")), (GenericFrameStyle{16, 0.14}));
    const auto style = decodeJson<GenericFrameStyle>(
        parseJson(R"({"bezel":"wide","cornerFraction":0.01,"finish":"sand"})"));
    // The wrong type gives the default bezel, while a number below the range is moved to its lower
    // limit.
    EXPECT_EQ(style, (GenericFrameStyle{7, 0.04, FrameFinish::sand}));
    EXPECT_EQ(decodeJson<GenericFrameStyle>(parseJson(R"({"finish":"gold"})")).finish, FrameFinish::graphite);
    EXPECT_THROW(decodeJson<GenericFrameStyle>(Json::array()), JsonDecodeError);
    // The default style is written with its members spelled out, not left out.
    EXPECT_EQ(writeJson(encodeJson(GenericFrameStyle{})), R"({"bezel":7,"cornerFraction":0.14,"finish":"graphite"})");
}

TEST(FrameSelection, ReadsItsOneString) {
    struct Case {
        const char* text;
        FrameSelection selection;
        const char* written;
    };
    // The written text can differ from the text read, because anything unknown becomes automatic
    // and is saved as "auto".
    const Case cases[] = {
        {"auto", FrameSelection::automatic(), "auto"},
        {"generic", FrameSelection::generic(), "generic"},
        {"Generic", FrameSelection::automatic(), "auto"},
        {"", FrameSelection::automatic(), "auto"},
        {"skin:", FrameSelection::skin(""), "skin:"},
        {"skin:pixel_9", FrameSelection::skin("pixel_9"), "skin:pixel_9"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeJson<FrameSelection>(Json(c.text));
        EXPECT_EQ(decoded, c.selection) << c.text;
        EXPECT_EQ(encodeJson(decoded), Json(c.written));
    }
    // Two skin selections are equal only if their ids are equal too.
    EXPECT_NE(FrameSelection::skin("a"), FrameSelection::skin("b"));
    EXPECT_THROW(decodeJson<FrameSelection>(Json(3)), JsonDecodeError);
}

TEST(LookEnums, UnknownTextFailsAndCasesKeepTheirOrder) {
    EXPECT_THROW(decodeJson<BackgroundKind>(Json("video")), JsonDecodeError);
    EXPECT_EQ(decodeJson<AnimationSpeed>(Json("slow5x")), AnimationSpeed::slow5x);
    const auto kinds = allCases<BackgroundKind>();
    // The first and last case are pinned, so a case added at either end shows up here.
    EXPECT_EQ(kinds.front(), BackgroundKind::wallpaper);
    EXPECT_EQ(kinds.back(), BackgroundKind::motion);
    EXPECT_EQ(rawText(TouchStyle::dot), "dot");
}

}  // namespace
}  // namespace mirovan
