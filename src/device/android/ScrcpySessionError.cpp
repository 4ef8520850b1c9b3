/*
 * Turns a failure kind and one number into the sentence a user reads, built once during
 * construction and returned by what() from then on.
 */
#include "device/android/ScrcpySessionError.h"

#include <fmt/format.h>

namespace mirovan {

ScrcpySessionError::ScrcpySessionError(Kind kind, uint32_t value)
    : std::runtime_error(description(kind, value)), m_kind(kind), m_value(value) {}

std::string ScrcpySessionError::description(Kind kind, uint32_t value) {
    switch (kind) {
    case Kind::unexpectedCodec: return fmt::format("The device returned an unsupported video codec ({}).", value);
    case Kind::invalidPacketSize:
        return fmt::format("The phone sent an unreadable video stream ({}). Try again.", value);
    case Kind::serverResourceMissing:
        // The server is not shipped with Mirovan: the user chooses the file.
        return "Mirovan needs the scrcpy server 4.1 file to stream the phone. Choose it with Choose Server File…, "
               "or name it in the environment variable MIROVAN_SCRCPY_SERVER.";
    case Kind::invalidSessionHeader: return "The phone sent an unreadable video stream. Try again.";
    }
    // Reached only by a value outside the enumerators, since each of them returns above. Without a
    // default label, compilers can warn when a new kind has no text.
    return {};
}

}  // namespace mirovan
