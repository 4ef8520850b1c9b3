#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirovan {

// Decodes the strict UTF-8 sequence at `at` (no overlong forms, surrogates or values past
// U+10FFFF), advancing `at` past it; nothing, with `at` unchanged, for anything else.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at);

// Every code point of a strict UTF-8 text; nothing when any sequence is invalid.
std::optional<std::u32string> decodeUTF8(std::string_view text);

}  // namespace mirovan
