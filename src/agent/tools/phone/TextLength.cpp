#include "agent/tools/phone/TextLength.h"

#include <cstdint>

namespace mirovan {
namespace {

bool joinsPrevious(uint32_t codePoint) {
    return (codePoint >= 0x0300 && codePoint <= 0x036F) ||    // combining diacritics
           (codePoint >= 0xFE00 && codePoint <= 0xFE0F) ||    // variation selectors
           (codePoint >= 0x1F3FB && codePoint <= 0x1F3FF) ||  // skin tones
           (codePoint >= 0xE0020 && codePoint <= 0xE007F);    // flag tags
}

// Decodes the code point starting at `i` and moves past it; a stray byte counts alone.
uint32_t nextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int n = 0; n < extra && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++n)
        value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return value;
}

}  // namespace

size_t characterCount(std::string_view text) {
    size_t count = 0;
    bool joinNext = false;
    for (size_t i = 0; i < text.size();) {
        const uint32_t codePoint = nextCodePoint(text, i);
        if (codePoint == 0x200D) {  // zero-width joiner: the next one is part of this character
            joinNext = true;
            continue;
        }
        if (!joinNext && !joinsPrevious(codePoint))
            ++count;
        joinNext = false;
    }
    return count;
}

}  // namespace mirovan
