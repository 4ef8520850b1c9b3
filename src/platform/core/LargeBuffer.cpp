#include "platform/core/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace mirovan {

namespace {

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a block is not worth a huge page of its own.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;

std::size_t roundUp(std::size_t size, std::size_t step) { return (size + step - 1) / step * step; }

// Maps one huge page more than needed and trims both ends, so the block starts on a huge
// page boundary and every 2 MB of it can be one huge page.
void* mapHugePageAligned(std::size_t mappedSize) {
    const std::size_t spanSize = mappedSize + kHugePage;
    void* span = ::mmap(nullptr, spanSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (span == MAP_FAILED)
        return nullptr;
    const auto spanStart = reinterpret_cast<std::uintptr_t>(span);
    const std::uintptr_t blockStart = roundUp(spanStart, kHugePage);
    if (const std::size_t head = blockStart - spanStart; head > 0)
        ::munmap(span, head);
    if (const std::size_t tail = spanStart + spanSize - (blockStart + mappedSize); tail > 0)
        ::munmap(reinterpret_cast<void*>(blockStart + mappedSize), tail);
    auto* block = reinterpret_cast<void*>(blockStart);
    // Only advice: where the kernel gives no huge pages the block still works.
    ::madvise(block, mappedSize, MADV_HUGEPAGE);
    return block;
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t size) {
    if (size == 0)
        return;
    m_data = static_cast<uint8_t*>(allocate(size));
    if (!m_data)
        throw std::bad_alloc();
    m_size = size;
}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
        release(m_data, m_size);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void* LargeBuffer::allocate(std::size_t size) {
    if (size == 0)
        return nullptr;
    if (size >= kMappedFrom)
        return size > SIZE_MAX - 2 * kHugePage ? nullptr : mapHugePageAligned(roundUp(size, kHugePage));
    return std::aligned_alloc(kAlignment, roundUp(size, kAlignment));
}

void LargeBuffer::release(void* block, std::size_t size) {
    if (!block)
        return;
    if (size >= kMappedFrom)
        ::munmap(block, roundUp(size, kHugePage));
    else
        std::free(block);
}

}  // namespace mirovan
