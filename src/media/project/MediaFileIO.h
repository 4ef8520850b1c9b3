#pragma once

#include "platform/core/ConfinedPath.h"
#include "platform/core/UniqueFd.h"

struct AVIOContext;

namespace mirovan {

// Media files come from outside (imports, music, bundles made elsewhere), so they are
// opened only when they are regular files, following no link below the path's folder
// (see openRegularFile). Throws MediaError with the system's error.
UniqueFd openRegularFileForReading(const ConfinedPath& path);

// Creates a file that did not exist, in one step (fails with EEXIST otherwise), so two
// writers can never pick the same name, following no link below the path's folder.
// Throws MediaError.
UniqueFd createNewFile(const ConfinedPath& path);

// An FFmpeg I/O context over a descriptor that stays owned by the caller and must
// outlive it. Reads and writes are positional, so several contexts can share one
// descriptor (the MP4 muxer rereads its own output to move the index to the front).
AVIOContext* makeFileIOContext(int fd, bool writable);
void freeFileIOContext(AVIOContext*& io);

}  // namespace mirovan
