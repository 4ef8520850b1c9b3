/*
 * Asks glibc to release free heap memory, keeping no extra padding.
 */
#include "platform/core/FreedMemory.h"

#include <malloc.h>

namespace mirovan {

void returnFreedMemory() { ::malloc_trim(0); }

}  // namespace mirovan
