#pragma once

#include <string_view>

namespace mirovan {

enum class LogcatLevelColor { primary, secondary, orange, red };

// The colour of a log line in the "time" format by its priority letter, the character
// after the 18-character date and time and a space.
LogcatLevelColor logcatLevelColor(std::string_view text);

}  // namespace mirovan
