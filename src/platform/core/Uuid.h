#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// A 128-bit identifier, written as its standard 36-character text in upper case.
class Uuid {
public:
    Uuid() = default;  // all zero
    static Uuid random();  // version 4
    // Accepts either case; nullopt for anything but the 8-4-4-4-12 hexadecimal form.
    static std::optional<Uuid> parse(std::string_view text);

    std::string text() const;
    bool isNil() const;
    const std::array<uint8_t, 16>& bytes() const { return m_bytes; }

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<uint8_t, 16> m_bytes{};
};

template <>
struct JsonCoder<Uuid> {
    static Uuid decode(JsonNode json);
    static Json encode(const Uuid& value) { return value.text(); }
};

}  // namespace mirovan

template <>
struct std::hash<mirovan::Uuid> {
    size_t operator()(const mirovan::Uuid& uuid) const noexcept;
};
