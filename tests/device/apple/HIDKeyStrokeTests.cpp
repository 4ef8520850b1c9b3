/*
 * Checks the translation of characters into key strokes, first one character at a time and then
 * for whole UTF-8 strings, where one character without a key rejects the complete text.
 */
#include <gtest/gtest.h>

#include "device/apple/HIDKeyStroke.h"

namespace mirovan {
namespace {

// Characters on the same key share the first number and differ in the second: 'a' is 4 alone and
// 'A' is 4 with 225. A line feed has a stroke, but a carriage return, a NUL and letters outside
// the US layout give no value.
TEST(HIDKeyStroke, CharactersMapToUSKeys) {
    const std::pair<char32_t, std::optional<HIDKeyStroke>> cases[] = {
        {U'a', HIDKeyStroke{4, std::nullopt}},  {U'A', HIDKeyStroke{4, 225}},   {U'z', HIDKeyStroke{29, std::nullopt}},
        {U'1', HIDKeyStroke{30, std::nullopt}}, {U'!', HIDKeyStroke{30, 225}},  {U'0', HIDKeyStroke{39, std::nullopt}},
        {U')', HIDKeyStroke{39, 225}},          {U'\n', HIDKeyStroke{40, std::nullopt}},
        {U'\t', HIDKeyStroke{43, std::nullopt}}, {U' ', HIDKeyStroke{44, std::nullopt}},
        {U'`', HIDKeyStroke{53, std::nullopt}}, {U'~', HIDKeyStroke{53, 225}},  {U'"', HIDKeyStroke{52, 225}},
        {U'?', HIDKeyStroke{56, 225}},          {U'\\', HIDKeyStroke{49, std::nullopt}},
        {U'|', HIDKeyStroke{49, 225}},          {U'\r', std::nullopt},          {U'\u00E9', std::nullopt},
        {U'\u0416', std::nullopt},              {U'\U0001F600', std::nullopt},  {U'\0', std::nullopt},
    };
    for (const auto& [character, stroke] : cases)
        EXPECT_EQ(HIDKeyStroke::forCharacter(character), stroke) << static_cast<uint32_t>(character);
}

TEST(HIDKeyStroke, TextIsTypedWholeOrNotAtAll) {
    EXPECT_EQ(HIDKeyStroke::forText("Hi!"),
              (std::vector<HIDKeyStroke>{{11, 225}, {12, std::nullopt}, {30, 225}}));
    // Empty text gives an empty list, not nullopt: there is nothing to type, which differs from
    // text that can't be typed.
    EXPECT_EQ(HIDKeyStroke::forText(""), std::vector<HIDKeyStroke>{});
    // In "e" plus a combining accent the letter alone would map, yet the accent has no key, so
    // nothing is returned. The last string ends in the middle of a UTF-8 sequence and is refused
    // as well.
    for (const char* untypable : {"a\r\nb", "caf\xC3\xA9", "e\xCC\x81", "ok \xF0\x9F\x91\x8D", "bad \xC3"})
        EXPECT_EQ(HIDKeyStroke::forText(untypable), std::nullopt) << untypable;
}

}  // namespace
}  // namespace mirovan
