#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// The Unicode rules that texts shown to people follow: white space, letter case and
// user-perceived characters (extended grapheme clusters). Texts are UTF-8; a malformed
// byte counts as one character of its own (U+FFFD). ICU does the work, and stays here.

// Whether the code point has Unicode's White_Space property (the ASCII blanks, no-break
// and ideographic spaces, line and paragraph separators, …).
bool isUnicodeWhiteSpace(char32_t codePoint);

// The pieces between runs of white space, empty pieces dropped.
std::vector<std::string> splitAtWhiteSpace(std::string_view text);
// White space removed from both ends.
std::string trimmedWhiteSpace(std::string_view text);
// Every white space character removed.
std::string withoutWhiteSpace(std::string_view text);

// Unicode's full case mappings, the same in every locale: "ß" upper-cases to "SS", "Σ"
// lower-cases to "σ" (or "ς" ending a word).
std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);

// Whether `text` holds `part`, letter case ignored by the case folding of `locale` (a
// BCP 47 tag such as "tr-TR", whose dotted and dotless i stay apart); accents and
// character width still count. An empty part is in every text.
bool containsIgnoringCase(std::string_view text, std::string_view part, std::string_view locale);

// Canonically equivalent texts become the same bytes (NFC).
std::string canonicallyComposed(std::string_view text);

// The user-perceived characters of a text, in order.
std::vector<std::string> graphemeClusters(std::string_view text);
size_t graphemeCount(std::string_view text);
// Whether a character (a cluster) is a letter or a number by its base code point, so
// that marks count with their letter.
bool isLetterOrNumber(std::string_view cluster);
// Where the first character that is a letter or a number begins, in bytes; none when
// the text holds no such character.
std::optional<size_t> firstLetterOrNumberOffset(std::string_view text);

}  // namespace mirovan
