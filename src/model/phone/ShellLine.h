#pragma once

#include <string>

#include "model/phone/ShellCommand.h"

namespace mirovan {

// The command line adb hands the phone's shell: the words joined with blanks.
std::string shellLine(const ShellCommand& command);
// The commands as one line, each run after the previous one whatever its status, so a
// list reaches the phone in one adb call.
std::string shellLine(const ShellCommandList& commands);

}  // namespace mirovan
