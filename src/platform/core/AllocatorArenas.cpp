#include "platform/core/AllocatorArenas.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace mirovan {
namespace {

constexpr const char* kBoundVariable = "MALLOC_ARENA_MAX";
// Set beside the bound by the start below, so that the started image knows the bound is
// its own and not the user's.
constexpr const char* kStartedMark = "MIROVAN_ARENAS_BOUND";

}  // namespace

void runWithBoundedAllocatorArenas(char** argv) {
    if (std::getenv(kStartedMark) != nullptr) {
        ::unsetenv(kStartedMark);
        ::unsetenv(kBoundVariable);
        return;
    }
    if (std::getenv(kBoundVariable) != nullptr)
        return;
    ::setenv(kBoundVariable, std::to_string(kAllocatorArenas).c_str(), 1);
    ::setenv(kStartedMark, "1", 1);
    ::execv("/proc/self/exe", argv);
    // Not started again (no /proc): bound what threads from now on will share.
    ::unsetenv(kStartedMark);
    ::unsetenv(kBoundVariable);
    ::mallopt(M_ARENA_MAX, kAllocatorArenas);
}

}  // namespace mirovan
