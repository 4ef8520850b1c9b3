#pragma once

#include <string>

namespace mirovan::logcattest {

// Lines `from` … `from + count - 1` of a log as the phone prints it, with multi-byte
// characters in the tag and the message.
inline std::string logcatLines(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += "12-17 10:00:00.000 W/Grüße( 42): Zeile " + std::to_string(i) + " ✓\n";
    return text;
}

}  // namespace mirovan::logcattest
