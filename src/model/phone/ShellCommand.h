#pragma once

#include <string>
#include <vector>

namespace mirovan {

// Words for the phone's shell. adb joins them with single blanks and the phone's shell
// splits the line again, so a builder quotes any word that carries an outside value
// (shellQuoted, ShellQuote.h).
using ShellCommand = std::vector<std::string>;
// Commands run one after the other.
using ShellCommandList = std::vector<ShellCommand>;

}  // namespace mirovan
