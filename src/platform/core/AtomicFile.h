#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/core/ConfinedPath.h"

namespace mirovan {

struct FileWriteError : std::runtime_error {
    FileWriteError(const std::string& message, int errorCode)
        : std::runtime_error(message), code(errorCode) {}
    int code;  // errno
};

// Replaces `path` with `contents` in one step: a temporary file in the same folder is
// written, flushed to disk and renamed over the target, so a reader sees either the old
// or the new file, never a part of one. Fails with FileWriteError; the old file stays.
// A replaced file keeps its permission bits; a new one gets `mode` (0600 for secrets).
// No link below the path's folder is followed, and a link in the target's place is
// replaced, not written through.
void replaceFileAtomically(const ConfinedPath& path, std::string_view contents, unsigned mode = 0644);

}  // namespace mirovan
