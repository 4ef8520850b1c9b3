#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// The raw texts of a closed enumeration, declared once next to it:
//   template <> struct EnumTexts<TouchStyle> {
//       static constexpr std::string_view name = "TouchStyle";
//       static constexpr std::array<EnumText<TouchStyle>, 4> table{{...}};
//   };
// The table lists every case in declaration order. Such an enumeration then reads and
// writes JSON as its text (an unknown text fails) and lists its cases in that order.
template <class E>
struct EnumTexts;

template <class E>
concept TextEnum = requires {
    EnumTexts<E>::name;
    EnumTexts<E>::table;
};

template <TextEnum E>
struct JsonCoder<E> {
    static E decode(const Json& json) {
        return decodeEnumText(json, EnumTexts<E>::table, EnumTexts<E>::name);
    }
    static Json encode(E value) { return std::string(enumText(value, EnumTexts<E>::table)); }
};

template <TextEnum E>
std::string_view rawText(E value) {
    return enumText(value, EnumTexts<E>::table);
}

// The case whose raw text is exactly `text`, or nothing.
template <TextEnum E>
std::optional<E> fromRawText(std::string_view text) {
    return enumFromText(text, EnumTexts<E>::table);
}

template <TextEnum E>
constexpr auto allCases() {
    constexpr auto& table = EnumTexts<E>::table;
    std::array<E, table.size()> cases{};
    for (std::size_t i = 0; i < table.size(); ++i)
        cases[i] = table[i].value;
    return cases;
}

}  // namespace mirovan
