#pragma once

#include <string>

namespace mirovan {

// What to tell the user when nothing on this computer opened `address` (a folder or file
// URL, a mail link, a web page): which kind of program is missing, and for a mail link
// where to write instead.
std::string openFailureText(const std::string& address);

// "Can't Open" with that text, over the active window. Main thread.
void showOpenFailure(const std::string& address);

}  // namespace mirovan
