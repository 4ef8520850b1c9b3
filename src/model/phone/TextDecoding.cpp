/*
 * Walks the bytes once, copying valid sequences unchanged and writing U+FFFD for broken ones. The
 * lead byte fixes the expected length, then the following bytes are checked one by one, with `k`
 * counting how many bytes fitted.
 */
#include "model/phone/TextDecoding.h"

#include <algorithm>
#include <cstdint>

namespace mirovan {

std::string repairedUTF8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = at(i);
        size_t length = 0;
        uint32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2; minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3; minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4; minimum = 0x10000;
        }
        // A maximal valid prefix of a broken sequence is replaced by one U+FFFD.
        uint32_t code = length == 0 ? 0 : c & (0xFF >> (length + 1));
        size_t k = 1;
        // Bytes that cannot start a sequence (0x80 to 0xC1, 0xF5 and up) left the length at 0 and
        // are replaced singly.
        bool valid = length != 0;
        for (; valid && k < length; ++k) {
            if (i + k >= bytes.size() || (at(i + k) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (at(i + k) & 0x3F);
            // Some lead bytes narrow the second byte: this refuses overlong forms (E0, F0),
            // surrogates (ED) and codes above U+10FFFF (F4).
            if (k == 1 && ((length == 3 && ((c == 0xE0 && at(i + 1) < 0xA0) || (c == 0xED && at(i + 1) > 0x9F))) ||
                           (length == 4 && ((c == 0xF0 && at(i + 1) < 0x90) || (c == 0xF4 && at(i + 1) > 0x8F))))) {
                valid = false;
                break;
            }
        }
        if (valid && code >= minimum) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(replacement);
            // Resumes at the byte that did not fit: E2 82 41 gives one U+FFFD, then "A".
            i += std::max<size_t>(k, 1);
        }
    }
    return out;
}

}  // namespace mirovan
