#include "device/android/UTF8PieceDecoder.h"

#include <algorithm>
#include <utility>

#include "model/phone/TextDecoding.h"

namespace mirovan {
namespace {

size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Leads whose second byte has a narrower range: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool isAllowedSecondByte(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
    }
}

// How many bytes at the end are the start of a character that more bytes could still
// complete; 0 when the bytes end on a whole character or on an invalid sequence.
size_t unfinishedTailLength(std::string_view bytes) {
    const size_t longest = std::min<size_t>(3, bytes.size());
    for (size_t tail = 1; tail <= longest; ++tail) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - tail]);
        if (byte >= 0x80 && byte <= 0xBF)
            continue;
        const size_t length = sequenceLength(byte);
        if (length <= tail)
            return 0;
        if (tail >= 2 && !isAllowedSecondByte(byte, static_cast<unsigned char>(bytes[bytes.size() - tail + 1])))
            return 0;
        return tail;
    }
    return 0;
}

}  // namespace

std::string UTF8PieceDecoder::decode(std::string_view piece) {
    m_held.append(piece);
    const size_t held = unfinishedTailLength(m_held);
    std::string text = repairedUTF8(std::string_view(m_held).substr(0, m_held.size() - held));
    m_held.erase(0, m_held.size() - held);
    return text;
}

std::string UTF8PieceDecoder::finish() {
    return repairedUTF8(std::exchange(m_held, {}));
}

}  // namespace mirovan
