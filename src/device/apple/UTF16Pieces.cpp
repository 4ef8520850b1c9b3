#include "device/apple/UTF16Pieces.h"

#include "platform/core/UTF8CodePoints.h"

namespace mirovan {

namespace {

// Code points that belong to the character before them.
bool extendsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

void appendUTF16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

std::vector<std::u16string> utf16Pieces(std::string_view text, std::size_t limit) {
    const std::optional<std::u32string> points = decodeUTF8(text);
    if (!points || limit == 0)
        return {};
    // Characters first: a base code point with everything that extends it (after a
    // zero-width joiner the next code point joins too; flags are pairs of indicators).
    std::vector<std::u16string> characters;
    bool joinNext = false;
    bool openFlag = false;
    for (const char32_t c : *points) {
        const bool joins = !characters.empty() && (joinNext || extendsPrevious(c) || (openFlag && isRegionalIndicator(c)));
        if (!joins)
            characters.emplace_back();
        appendUTF16(characters.back(), c);
        openFlag = isRegionalIndicator(c) && !(joins && openFlag);
        joinNext = c == 0x200D;
    }
    std::vector<std::u16string> pieces;
    for (std::u16string& character : characters) {
        if (pieces.empty() || pieces.back().size() + character.size() > limit)
            pieces.emplace_back();
        pieces.back() += character;
    }
    return pieces;
}

}  // namespace mirovan
