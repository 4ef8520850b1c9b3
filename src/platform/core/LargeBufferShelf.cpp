/*
 * Recycles blocks between callers: giveBack() files a block under its exact size and take() pops
 * the latest one of that size, the lists and the byte total changing together under one lock.
 */
#include "platform/core/LargeBufferShelf.h"

namespace mirovan {

LargeBuffer LargeBufferShelf::take(std::size_t size) {
    {
        std::lock_guard lock(m_lock);
        if (auto idle = m_idle.find(size); idle != m_idle.end() && !idle->second.empty()) {
            LargeBuffer block = std::move(idle->second.back());
            idle->second.pop_back();
            m_idleBytes -= size;
            return block;
        }
    }
    // Runs with the lock already released, so a slow allocation does not hold up other threads.
    return LargeBuffer(size);
}

void LargeBufferShelf::giveBack(LargeBuffer block) {
    if (!block.data())
        return;
    std::lock_guard lock(m_lock);
    if (m_idleBytes + block.size() > m_mostIdleBytes)
        return;  // released here, as `block` goes
    m_idleBytes += block.size();
    m_idle[block.size()].push_back(std::move(block));
}

std::size_t LargeBufferShelf::idleBytes() const {
    std::lock_guard lock(m_lock);
    return m_idleBytes;
}

}  // namespace mirovan
