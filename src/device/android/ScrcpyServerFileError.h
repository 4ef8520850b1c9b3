#pragma once

#include <stdexcept>
#include <string>

namespace mirovan {

// A server file that cannot stream the phone: one that is no server at all (the
// sentence says why), or a server of another version, which refused to start.
class ScrcpyServerFileError : public std::runtime_error {
public:
    enum class Kind { notAServer, wrongVersion };

    static ScrcpyServerFileError notAServer(const std::string& sentence);
    // `version`: what the server said it is.
    static ScrcpyServerFileError wrongVersion(const std::string& version);

    Kind kind() const { return m_kind; }

private:
    ScrcpyServerFileError(Kind kind, const std::string& sentence) : std::runtime_error(sentence), m_kind(kind) {}
    Kind m_kind;
};

}  // namespace mirovan
