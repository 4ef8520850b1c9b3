#pragma once

#include <cstddef>
#include <cstdint>

namespace mirovan {

// Uninitialised, 64-byte aligned memory for big pictures and batches of them. Blocks of a
// megabyte or more are mapped on 2 MB boundaries and offered to the kernel for huge pages:
// a 10 MB picture then takes five page faults instead of some 2,500, which on a virtual
// machine is the difference between about 1 ms and 100 ms the first time it is written.
class LargeBuffer {
public:
    LargeBuffer() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit LargeBuffer(std::size_t size);
    ~LargeBuffer() { release(m_data, m_size); }
    LargeBuffer(LargeBuffer&& other) noexcept : m_data(other.m_data), m_size(other.m_size) {
        other.m_data = nullptr;
        other.m_size = 0;
    }
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // For C interfaces that take a pointer and a free function (AVBuffer, QImage).
    // Returns nullptr on failure; a block goes back through `release` with the same size.
    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size);

private:
    uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace mirovan
