#pragma once

#include "platform/core/MainExecutor.h"

namespace mirovan {

// Process-wide threads for a piece of work split to run at once for a moment (with
// parallelEach, the caller taking part): the pool whose threads run at the calling
// thread's priority, made the first time a thread at that priority asks. A lowered
// export's drawing thus stays lowered, and the window's drawing is not.
Executor& helpersAtThisThreadsPriority();

}  // namespace mirovan
