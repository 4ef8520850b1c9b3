#include "model/phone/ShellLine.h"

namespace mirovan {

std::string shellLine(const ShellCommand& command) {
    std::string line;
    for (const auto& word : command) {
        if (!line.empty())
            line += ' ';
        line += word;
    }
    return line;
}

std::string shellLine(const ShellCommandList& commands) {
    std::string line;
    for (const auto& command : commands) {
        if (!line.empty())
            line += "; ";
        line += shellLine(command);
    }
    return line;
}

}  // namespace mirovan
