#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// Splits command output into lines. A line ends at LF, VT, FF, CR, CR LF (one break),
// NEL (U+0085), LINE SEPARATOR (U+2028) or PARAGRAPH SEPARATOR (U+2029). Empty lines are
// dropped; nothing else is trimmed.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace mirovan
