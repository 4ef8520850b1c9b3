/*
 * Decodes UTF-8 strictly, one sequence at a time, and builds the whole-text decoder on that step.
 * The position moves only on success, so the first bad sequence ends the whole decoding.
 */
#include "platform/core/UTF8CodePoints.h"

#include <cstdint>

namespace mirovan {

std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    // The caller must pass a position inside the text; it is read unchecked.
    const auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
    // require.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    at += length;
    return value;
}

std::optional<std::u32string> decodeUTF8(std::string_view text) {
    std::u32string points;
    points.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto point = nextCodePoint(text, at);
        if (!point)
            return std::nullopt;
        points.push_back(*point);
    }
    return points;
}

}  // namespace mirovan
