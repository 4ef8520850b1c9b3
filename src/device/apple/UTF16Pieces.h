#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// The text as UTF-16 units cut into pieces of at most `limit` units, never inside a code
// point nor between a character and what extends it (combining marks, variation
// selectors, skin tones, joined emoji), so no piece carries half a character. A single
// character longer than `limit` units is one piece of its own. Invalid UTF-8 gives none.
std::vector<std::u16string> utf16Pieces(std::string_view text, std::size_t limit);

}  // namespace mirovan
