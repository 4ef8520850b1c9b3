#pragma once

#include <stdexcept>
#include <string>

namespace mirovan {

// The analysis code's own failures, by what went wrong.
class AnalysisError : public std::runtime_error {
public:
    enum class Code {
        missingValue,    // a network's output is missing or a tensor has the wrong size
        unreadableFrame, // no readable frame near the asked time, or a segment cut short
        unsupported,     // a picture could not be drawn for a network
    };

    explicit AnalysisError(Code code);
    Code code() const { return m_code; }

private:
    Code m_code;
};

// A network that could not be opened or run; the runtime's own words are kept for the log.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace mirovan
