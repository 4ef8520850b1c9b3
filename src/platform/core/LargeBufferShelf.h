#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/LargeBuffer.h"

namespace mirovan {

// Idle `LargeBuffer`s kept by size to be handed out again, unzeroed. On this program's
// machines fresh memory costs a page fault per page every time it is first written, even
// memory freed a moment before, so picture memory that one decoder or session gives back
// serves the next one instead. Thread-safe.
class LargeBufferShelf {
public:
    explicit LargeBufferShelf(std::size_t mostIdleBytes) : m_mostIdleBytes(mostIdleBytes) {}
    LargeBufferShelf(const LargeBufferShelf&) = delete;
    LargeBufferShelf& operator=(const LargeBufferShelf&) = delete;

    // An idle block of exactly `size` bytes, else a fresh one. Throws std::bad_alloc.
    LargeBuffer take(std::size_t size);
    // Kept for a later take() while the idle bytes stay within the limit, else released.
    void giveBack(LargeBuffer block);
    std::size_t idleBytes() const;

private:
    const std::size_t m_mostIdleBytes;
    mutable std::mutex m_lock;
    std::map<std::size_t, std::vector<LargeBuffer>> m_idle;
    std::size_t m_idleBytes = 0;
};

}  // namespace mirovan
