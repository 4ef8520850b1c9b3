#pragma once

#include <stdexcept>
#include <string_view>

namespace mirovan {

// Why a simulator cannot be connected; what() is the sentence shown to the user.
class SimulatorError : public std::runtime_error {
public:
    enum class Kind { xcodeMissing, notBooted, screenUnavailable, inputUnavailable };

    explicit SimulatorError(Kind kind);
    Kind kind() const { return m_kind; }
    static std::string_view description(Kind kind);

private:
    Kind m_kind;
};

}  // namespace mirovan
