#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirovan {

// Numbers in the program's own texts (messages, tool results, file names) are always
// written with a full stop, whatever the user's locale: Qt sets the C locale from the
// environment, after which printf("%.1f") and std::to_string write "2,5" under de_DE.
// These functions never consult the locale. fmt::format("{:.1f}") without the 'L' flag
// is locale-independent as well.

// Like printf's "%.<decimals>f": formatFixed(2.5, 1) == "2.5", formatFixed(2.25, 0) == "2".
std::string formatFixed(double value, int decimals);

// The shortest text that reads back as the same double: 2.5 → "2.5", 2.0 → "2",
// 0.1 → "0.1", 1e21 → "1e+21".
std::string formatShortest(double value);

// Reads a whole text as a decimal number with a full stop ("2.5", "-3", "1e-3");
// nullopt for anything else: surrounding spaces, a comma, "nan", "inf" or a number
// too large for a double.
std::optional<double> parseNumber(std::string_view text);

}  // namespace mirovan
