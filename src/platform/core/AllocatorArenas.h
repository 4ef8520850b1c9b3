#pragma once

namespace mirovan {

// Keeps glibc's allocator to one arena for the whole process. By default it gives threads
// up to eight arenas a core, and each arena keeps what its threads freed for their own
// reuse: an export's encoder, decoder and drawing threads then each hold tens of MiB that
// no other thread can use, and take fresh pages where another's freed memory would do.
// Small blocks are still served from each thread's own cache, so threads rarely wait for
// one another.
//
// glibc takes the bound from the environment when a process starts (`mallopt` later is
// void for any thread that already has an arena, and libraries may start threads before
// `main`). So, called first in `main`, this starts the program again in place with the
// bound in its environment, and returns once it runs so. A bound the user set is kept,
// and neither the bound nor its mark is handed on to the programs this one starts.
inline constexpr int kAllocatorArenas = 1;
void runWithBoundedAllocatorArenas(char** argv);

}  // namespace mirovan
