/*
 * Creates, reads, writes and hashes 16-byte identifiers. Text is parsed two hex digits per byte
 * with dashes at fixed places, and the JSON decoder builds on that parser, turning its empty
 * result into an error.
 */
#include "platform/core/Uuid.h"

#include <cstring>
#include <sys/random.h>

namespace mirovan {

Uuid Uuid::random() {
    Uuid uuid;
    size_t filled = 0;
    while (filled < uuid.m_bytes.size()) {
        // getrandom may deliver fewer bytes than asked, so each pass requests only the remainder.
        ssize_t got = ::getrandom(uuid.m_bytes.data() + filled, uuid.m_bytes.size() - filled, 0);
        if (got > 0)
            filled += static_cast<size_t>(got);
    }
    // The top four bits become the version, 4, and the top two bits of byte 8 the variant, 10:
    // 0xAB turns into 0x4B here, and 0xFF into 0xBF below.
    uuid.m_bytes[6] = static_cast<uint8_t>((uuid.m_bytes[6] & 0x0F) | 0x40);
    uuid.m_bytes[8] = static_cast<uint8_t>((uuid.m_bytes[8] & 0x3F) | 0x80);
    return uuid;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    Uuid uuid;
    size_t byte = 0;
    for (size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int high = nibble(text[i]);
        // Always within the text: the groups have even lengths, so pairs never straddle a dash
        // place and the last one starts at 34.
        int low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        uuid.m_bytes[byte++] = static_cast<uint8_t>(high << 4 | low);
        i += 2;
    }
    return uuid;
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(36);
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        // Two digits per byte put these dashes at text positions 8, 13, 18 and 23, where the
        // parser expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            result += '-';
        result += digits[m_bytes[i] >> 4];
        result += digits[m_bytes[i] & 0x0F];
    }
    return result;
}

bool Uuid::isNil() const {
    for (uint8_t b : m_bytes)
        if (b != 0)
            return false;
    return true;
}

Uuid JsonCoder<Uuid>::decode(JsonNode json) {
    if (!json.isString())
        throw JsonDecodeError("expected an identifier text");
    auto uuid = Uuid::parse(json.asString());
    if (!uuid)
        throw JsonDecodeError("\"" + shortenedForMessage(json.asString()) + "\" is no identifier");
    return *uuid;
}

}  // namespace mirovan

size_t std::hash<mirovan::Uuid>::operator()(const mirovan::Uuid& uuid) const noexcept {
    uint64_t a, b;
    std::memcpy(&a, uuid.bytes().data(), 8);
    std::memcpy(&b, uuid.bytes().data() + 8, 8);
    // Multiplying one half first keeps identifiers with two equal halves from all cancelling to 0,
    // as a plain XOR would make them.
    return std::hash<uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ULL));
}
