/*
 * Replaces the program's global operator new and delete so that a live scope object can record the
 * largest block its own thread requests or releases. Each scope points a thread-local at its own
 * counter and puts the previous pointer back when it ends, so nested scopes must end in reverse
 * order, and only the innermost one counts.
 */
#include "media/LargestAllocation.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace mirovan::test {

namespace {

thread_local std::size_t* largestRequest = nullptr;
thread_local std::size_t* largestRelease = nullptr;

void noteRelease(void* memory) {
    if (auto* largest = largestRelease; largest && memory)
        *largest = std::max(*largest, malloc_usable_size(memory));
}

}  // namespace

LargestAllocation::LargestAllocation() : m_outer(largestRequest) { largestRequest = &m_bytes; }

LargestAllocation::~LargestAllocation() { largestRequest = m_outer; }

LargestRelease::LargestRelease() : m_outer(largestRelease) { largestRelease = &m_bytes; }

LargestRelease::~LargestRelease() { largestRelease = m_outer; }

}  // namespace mirovan::test

// The test program's own allocation functions; the array and no-throw forms of the
// standard library forward to these.
void* operator new(std::size_t size) {
    if (auto* largest = mirovan::test::largestRequest; largest && size > *largest)
        *largest = size;
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    // The size can only be read while the block is still allocated, so this comes before free.
    mirovan::test::noteRelease(memory);
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    mirovan::test::noteRelease(memory);
    std::free(memory);
}
