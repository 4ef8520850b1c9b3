#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirovan {

// Times as the editor shows and reads them.

// A typed time in seconds: "12.5", "12,5 s" or "1:05.25" (whole minutes, a colon,
// seconds below 60). Nothing when the text is not a time, is negative or is infinite.
std::optional<double> parseTimeText(std::string_view text);

// "m:ss.ss", e.g. 65.5 → "1:05.50"; negative and non-finite times show as "0:00.00".
std::string formatTimecode(double seconds);

}  // namespace mirovan
