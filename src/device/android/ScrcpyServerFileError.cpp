/*
 * Pairs each error kind with its message, which callers read through what().
 */
#include "device/android/ScrcpyServerFileError.h"

namespace mirovan {

ScrcpyServerFileError ScrcpyServerFileError::notAServer(const std::string& sentence) {
    return {Kind::notAServer, sentence};
}

// The 4.1 repeats the version ScrcpySession::serverArguments passes to the server, so change both
// together.
ScrcpyServerFileError ScrcpyServerFileError::wrongVersion(const std::string& version) {
    return {Kind::wrongVersion, "The scrcpy server file is version " + version + ", but Mirovan needs version 4.1."};
}

}  // namespace mirovan
