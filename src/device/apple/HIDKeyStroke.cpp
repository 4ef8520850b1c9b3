#include "device/apple/HIDKeyStroke.h"

#include <array>

#include "platform/core/UTF8CodePoints.h"

namespace mirovan {

namespace {

struct KeyOfCharacter {
    char character;
    uint8_t usage;
};

constexpr std::array<KeyOfCharacter, 24> kUnshifted{{
    {'1', 30}, {'2', 31}, {'3', 32}, {'4', 33}, {'5', 34}, {'6', 35}, {'7', 36}, {'8', 37},
    {'9', 38}, {'0', 39}, {'\n', 40}, {'\t', 43}, {' ', 44}, {'-', 45}, {'=', 46}, {'[', 47},
    {']', 48}, {'\\', 49}, {';', 51}, {'\'', 52}, {'`', 53}, {',', 54}, {'.', 55}, {'/', 56},
}};

constexpr std::array<KeyOfCharacter, 21> kShifted{{
    {'!', 30}, {'@', 31}, {'#', 32}, {'$', 33}, {'%', 34}, {'^', 35}, {'&', 36},
    {'*', 37}, {'(', 38}, {')', 39}, {'_', 45}, {'+', 46}, {'{', 47}, {'}', 48},
    {'|', 49}, {':', 51}, {'"', 52}, {'~', 53}, {'<', 54}, {'>', 55}, {'?', 56},
}};

std::optional<uint8_t> find(const auto& table, char32_t character) {
    for (const KeyOfCharacter& entry : table)
        if (static_cast<char32_t>(static_cast<unsigned char>(entry.character)) == character)
            return entry.usage;
    return std::nullopt;
}

}  // namespace

std::optional<HIDKeyStroke> HIDKeyStroke::forCharacter(char32_t character) {
    if (character >= U'a' && character <= U'z')
        return HIDKeyStroke{4 + static_cast<uint64_t>(character - U'a'), std::nullopt};
    if (character >= U'A' && character <= U'Z')
        return HIDKeyStroke{4 + static_cast<uint64_t>(character - U'A'), leftShift};
    if (const auto usage = find(kUnshifted, character))
        return HIDKeyStroke{*usage, std::nullopt};
    if (const auto usage = find(kShifted, character))
        return HIDKeyStroke{*usage, leftShift};
    return std::nullopt;
}

// Walking code points rather than grapheme clusters gives the same answer: every
// character with a stroke is a single ASCII code point, and a cluster of several code
// points (CR LF, e with a combining accent, an emoji sequence) always holds one without.
std::optional<std::vector<HIDKeyStroke>> HIDKeyStroke::forText(std::string_view text) {
    const std::optional<std::u32string> characters = decodeUTF8(text);
    if (!characters)
        return std::nullopt;
    std::vector<HIDKeyStroke> strokes;
    strokes.reserve(characters->size());
    for (const char32_t character : *characters) {
        const auto stroke = forCharacter(character);
        if (!stroke)
            return std::nullopt;
        strokes.push_back(*stroke);
    }
    return strokes;
}

}  // namespace mirovan
