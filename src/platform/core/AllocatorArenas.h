#pragma once

namespace mirovan {

// Keeps the allocator to `kAllocatorArenas` arenas for the whole process. By default it
// gives threads up to eight arenas a core, and each arena keeps what its threads freed for
// their own reuse: an export's encoder, decoder and drawing threads then hold tens of MiB
// that no other thread can use. Small blocks are still served from each thread's own
// cache, so the threads rarely wait for one another. Call it first in `main`, before any
// thread starts.
inline constexpr int kAllocatorArenas = 1;
void boundAllocatorArenas();

}  // namespace mirovan
