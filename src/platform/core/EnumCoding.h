#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// One case of a closed enumeration and its raw text.
template <class E>
struct EnumText {
    E value;
    std::string_view text;
};

// The raw texts of a closed enumeration, declared once next to it:
//   template <> struct EnumTexts<TouchStyle> {
//       static constexpr std::string_view name = "TouchStyle";
//       static constexpr std::array<EnumText<TouchStyle>, 4> table{{...}};
//   };
// The table lists every case in declaration order. Such an enumeration then reads and
// writes JSON as its text (an unknown text fails, naming `name`) and lists its cases in
// that order.
template <class E>
struct EnumTexts;

template <class E>
concept TextEnum = requires {
    EnumTexts<E>::name;
    EnumTexts<E>::table;
};

template <TextEnum E>
std::string_view rawText(E value) {
    for (const auto& entry : EnumTexts<E>::table)
        if (entry.value == value)
            return entry.text;
    throw std::logic_error("enumeration value without a text");
}

// The case whose raw text is exactly `text`, or nothing.
template <TextEnum E>
std::optional<E> fromRawText(std::string_view text) {
    for (const auto& entry : EnumTexts<E>::table)
        if (entry.text == text)
            return entry.value;
    return std::nullopt;
}

template <TextEnum E>
constexpr auto allCases() {
    constexpr auto& table = EnumTexts<E>::table;
    std::array<E, table.size()> cases{};
    for (std::size_t i = 0; i < table.size(); ++i)
        cases[i] = table[i].value;
    return cases;
}

template <TextEnum E>
struct JsonCoder<E> {
    static E decode(JsonNode json) {
        const std::string name(EnumTexts<E>::name);
        if (!json.isString())
            throw JsonDecodeError("expected a text value for " + name);
        const auto& text = json.asString();
        if (auto value = fromRawText<E>(text))
            return *value;
        throw JsonDecodeError("unknown " + name + " \"" + shortenedForMessage(text) + "\"");
    }
    static Json encode(E value) { return std::string(rawText(value)); }
};

}  // namespace mirovan
