#include "media/LargestAllocation.h"

#include <cstdlib>
#include <new>

namespace mirovan::test {

namespace {

thread_local std::size_t* largestRequest = nullptr;

}  // namespace

LargestAllocation::LargestAllocation() : m_outer(largestRequest) { largestRequest = &m_bytes; }

LargestAllocation::~LargestAllocation() { largestRequest = m_outer; }

}  // namespace mirovan::test

// The test program's own allocation functions; the array and no-throw forms of the
// standard library forward to these.
void* operator new(std::size_t size) {
    if (auto* largest = mirovan::test::largestRequest; largest && size > *largest)
        *largest = size;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
