#pragma once

#include "platform/core/ConfinedPath.h"

namespace mirovan {

// Whether the file is sound this program can play: a container it reads, holding a sound
// stream whose decoder gives a frame within the file's first packets. Its name says
// nothing; a text file or a silent video named ".m4a" is no song. Reads only the start of
// the file; blocking, so run it off the main thread.
bool holdsDecodableSound(const ConfinedPath& file);

}  // namespace mirovan
