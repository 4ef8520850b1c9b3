#pragma once

#include <string>
#include <string_view>

namespace mirovan {

// Makes `value` one word for a POSIX shell (the phone's shell or a host shell): wrapped
// in single quotes, each single quote inside written as '\'' (close, escaped quote,
// reopen). Whatever the value holds (blanks, ;, $, newlines) it cannot end the command
// or start another. The empty text becomes ''.
std::string shellQuoted(std::string_view value);

}  // namespace mirovan
