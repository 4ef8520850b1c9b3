/*
 * Writes the warning for a list entry that failed to decode, giving its key, position and error.
 */
#include "model/look/LenientMember.h"

#include "platform/core/Log.h"

namespace mirovan {

void logUnreadableEntry(std::string_view key, std::size_t index, const JsonDecodeError& error) {
    static const LogCategory log("StageLook");
    log.warning("{}[{}] cannot be read and is left out: {}", key, index, error.what());
}

}  // namespace mirovan
