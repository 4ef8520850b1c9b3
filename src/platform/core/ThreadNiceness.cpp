/*
 * Adds to the calling thread's niceness, leaving it unchanged when the current value cannot be
 * read.
 */
#include "platform/core/ThreadNiceness.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace mirovan {

void lowerThisThreadsPriority(int steps) {
    const auto self = static_cast<id_t>(gettid());
    // A niceness of -1 is valid, so only errno tells it from failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    if (errno == 0)
        setpriority(PRIO_PROCESS, self, current + steps);
}

}  // namespace mirovan
