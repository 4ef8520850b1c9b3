#pragma once

#include <string>
#include <string_view>

namespace mirovan {

// A package's copyright file as the credits show it. Debian's machine-readable form
// (DEP-5) is turned into what a reader looks for: the copyright notices, each once and in
// the file's order, then every licence text under its name; the packaging fields (file
// patterns, exclusions, contacts, comments) are left out. A file in any other form is
// shown as it is.
std::string readableCopyright(std::string_view file);

}  // namespace mirovan
