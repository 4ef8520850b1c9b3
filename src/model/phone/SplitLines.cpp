/*
 * Scans the text once, byte by byte, asking at each position whether a line break starts there and
 * copying the stretch since the last break when it is not empty.
 */
#include "model/phone/SplitLines.h"

namespace mirovan {

namespace {

// Length in bytes of the line break starting at `i`, or 0 when there is none.
size_t breakLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c == '\r')
        return (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f')
        return 1;
    if (c == 0xC2 && i + 1 < text.size() && byte(i + 1) == 0x85)
        return 2;
    if (c == 0xE2 && i + 2 < text.size() && byte(i + 1) == 0x80 &&
        (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9))
        return 3;
    return 0;
}

}  // namespace

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = breakLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        // Two breaks in a row leave i == start here, so "a\n\nb" gives "a" and "b".
        if (i > start)
            lines.emplace_back(text.substr(start, i - start));
        // Steps over the whole break, up to three bytes, so none of its bytes starts the next
        // line.
        i += length;
        start = i;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace mirovan
