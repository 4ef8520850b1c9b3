/*
 * Pins down the stored JSON form of a mask. Most tests append keys to one minimal object, decode
 * it through read, and check either the resulting fields, the text written back or the error
 * thrown. Together they hold decoding and encoding to being inverses: defaults are written out,
 * unknown keys are carried along, and a value of the wrong kind stops the decoding instead of
 * falling back to a default.
 */
#include <gtest/gtest.h>

#include "model/mask/MaskRegion.h"

namespace mirovan {
namespace {

// The object is left open, without its last brace, so that read can append more keys. An extra
// therefore starts with its own comma.
constexpr const char* kMinimal =
    R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":1,"end":4.5,"rect":[[0.1,0.2],[0.3,0.4]],"style":"blur")";

MaskRegion read(const std::string& extra) { return decodeJson<MaskRegion>(parseJson(kMinimal + extra + "}")); }

TEST(MaskRegion, MinimalObjectTakesDefaultsAndWritesThemBack) {
    const auto mask = read("");
    EXPECT_EQ(mask.strength, 0.6);
    EXPECT_EQ(mask.roundness, 0.25);
    EXPECT_TRUE(mask.softEdge);
    EXPECT_EQ(mask.transition, MaskTransition::none);
    EXPECT_TRUE(mask.track.empty() && mask.shapeFixes.empty() && mask.unknownKeys.empty());
    EXPECT_FALSE(mask.shapeFile || mask.shapePrompt || mask.textTarget || mask.textMargins || mask.followGroup);
    // Optional fields without a value are left out of the text, while empty lists and defaults are
    // written. Keys come in alphabetical order, which makes a comparison of whole strings
    // possible.
    EXPECT_EQ(writeJson(encodeJson(mask)),
              R"({"end":4.5,"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","rect":[[0.1,0.2],[0.3,0.4]],)"
              R"("roundness":0.25,"shapeFixes":[],"softEdge":true,"start":1,"strength":0.6,"style":"blur",)"
              R"("track":[],"transition":"none"})");
}

TEST(MaskRegion, EveryFieldRoundTrips) {
    MaskRegion mask;
    mask.start = 2;
    mask.end = 3;
    mask.rect = {{0.25, 0.5}, {0.125, 0.0625}};
    mask.style = MaskStyle::highlight;
    mask.strength = 0.9;
    mask.roundness = 1;
    mask.softEdge = false;
    mask.transition = MaskTransition::grow;
    // The times run 2, then 1, so a decoder that sorted the keys would fail the equality below.
    mask.track = {{2, {{0.1, 0.1}, {0.2, 0.2}}, true}, {1, {{0.3, 0.1}, {0.2, 0.2}}, false}};
    mask.shapeFile = Uuid::random().text() + ".smartmask";
    mask.shapePrompt = SmartMaskPrompt{2.5, Rect{{0.1, 0.1}, {0.2, 0.2}}, {{{0.2, 0.2}, false}}, 1};
    mask.shapeFixes = {SmartMaskPrompt{2.75, std::nullopt, {{{0.5, 0.5}, true}}, std::nullopt}};
    mask.textTarget = "4111 1111 1111 1111";
    mask.textMargins = TextMargins{0.5, 0.25, 0.5, 0.25};
    mask.followGroup = Uuid::random();
    mask.unknownKeys.values["futureFeature"] = JSONValue::parse(R"({"list":[1,true,null]})");
    const auto again = decodeJson<MaskRegion>(parseJson(writeJson(encodeJson(mask))));
    EXPECT_EQ(again, mask);
    EXPECT_EQ(again.track[0].time, 2);  // the track is taken as stored, not sorted
}

TEST(MaskRegion, UnknownKeysSurviveAndCount) {
    // Two keys count as unknown here, because "Strength" with a capital does not match the field
    // and leaves strength at its default 0.6.
    const auto mask = read(R"(,"Strength":0.1,"futureFeature":{"list":[1,true,null]})");
    EXPECT_EQ(mask.strength, 0.6);  // keys are case-sensitive
    EXPECT_EQ(mask.unknownKeys.values.size(), 2u);
    const Json written = encodeJson(mask);
    EXPECT_EQ(written["futureFeature"], parseJson(R"({"list":[1,true,null]})"));
    EXPECT_EQ(written["Strength"], 0.1);
    EXPECT_EQ(decodeJson<MaskRegion>(written), mask);

    MaskRegion without = mask;
    // Unknown keys take part in equality, so two masks that differ in nothing else are still
    // unequal.
    without.unknownKeys.values.erase("futureFeature");
    EXPECT_NE(without, mask);
}

TEST(MaskRegion, NullTakesTheDefaultButAWrongShapeFails) {
    EXPECT_TRUE(read(R"(,"softEdge":null)").softEdge);
    EXPECT_FALSE(read(R"(,"softEdge":false)").softEdge);
    // A key without isGuess reads as a sure one.
    EXPECT_FALSE(read(R"(,"track":[{"time":1,"rect":[[0,0],[1,1]]}])").track[0].isGuess);

    // The entries cover wrong types, an unknown transition, a malformed id, margins without
    // bottom, a track key without a time, a prompt with only a time, a level that is not whole,
    // and file names that are empty or hold a folder.
    const char* failing[] = {
        R"(,"strength":"strong")",
        R"(,"transition":"slide")",
        R"(,"shapeFile":7)",
        R"(,"followGroup":"not-a-uuid")",
        R"(,"textMargins":{"left":1,"top":1,"right":1})",
        R"(,"track":[{"rect":[[0,0],[1,1]]}])",
        R"(,"shapePrompt":{"time":1})",
        R"(,"shapeFixes":[{"time":1,"clicks":[],"level":1.5}])",
        // The frames file is looked up in the bundle's masks folder: a path could reach
        // anywhere.
        R"(,"shapeFile":"../../../etc/passwd")",
        R"(,"shapeFile":"masks/A.smartmask")",
        R"(,"shapeFile":"")",
    };
    for (const char* extra : failing)
        EXPECT_THROW(read(extra), JsonDecodeError) << extra;
    // The rectangle, end and style have no default, so an object without them fails.
    EXPECT_THROW(decodeJson<MaskRegion>(parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":1})")),
                 JsonDecodeError);
    // The 4 is the length of "blur", so only the style's value changes and the rest of the object
    // stays valid.
    EXPECT_THROW(
        decodeJson<MaskRegion>(parseJson(std::string(kMinimal).replace(std::string(kMinimal).find("blur"), 4, "smear") + "}")),
        JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
