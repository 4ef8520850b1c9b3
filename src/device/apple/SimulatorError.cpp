/*
 * Gives each failure kind its sentence and builds the exception from both, so a catcher can branch
 * on kind() or show what() as it is.
 */
#include "device/apple/SimulatorError.h"

#include <string>

namespace mirovan {

SimulatorError::SimulatorError(Kind kind) : std::runtime_error(std::string(description(kind))), m_kind(kind) {}

std::string_view SimulatorError::description(Kind kind) {
    switch (kind) {
    case Kind::xcodeMissing: return "Install Xcode to use the iOS Simulator with Mirovan.";
    case Kind::notBooted: return "Boot an iOS Simulator in Xcode, then pick it again.";
    case Kind::screenUnavailable:
        return "The Simulator screen isn't available yet. Wait for it to finish booting and try again.";
    case Kind::inputUnavailable:
        return "Mirovan couldn't reach the Simulator's touch input. Try again once it has finished booting.";
    }
    // Reached only when `kind` holds no enumerator's value; what() is then an empty string.
    return {};
}

}  // namespace mirovan
