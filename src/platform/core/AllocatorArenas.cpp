#include "platform/core/AllocatorArenas.h"

#include <malloc.h>

namespace mirovan {

void boundAllocatorArenas() { ::mallopt(M_ARENA_MAX, kAllocatorArenas); }

}  // namespace mirovan
