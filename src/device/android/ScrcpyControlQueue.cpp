#include "device/android/ScrcpyControlQueue.h"

namespace mirovan {

void ScrcpyControlQueue::push(Bytes message, Merging merging) {
    std::lock_guard lock(m_lock);
    if (m_closed || m_closing)
        return;
    if (m_entries.size() >= m_capacity && merging != Merging::never) {
        // Only as far back as the last message that is never merged: replacing a move
        // from before a press or a release would move it across that press.
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend() && entry->merging != Merging::never; ++entry) {
            if (entry->merging == merging) {
                entry->message = std::move(message);
                return;
            }
        }
    }
    m_entries.push_back({std::move(message), merging});
    m_changed.notify_one();
}

std::optional<Bytes> ScrcpyControlQueue::pop() {
    std::unique_lock lock(m_lock);
    m_writing = false;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_closed || !m_entries.empty(); });
    if (m_closed)
        return std::nullopt;
    Bytes message = std::move(m_entries.front().message);
    m_entries.pop_front();
    m_writing = true;
    return message;
}

void ScrcpyControlQueue::close() {
    std::lock_guard lock(m_lock);
    m_closed = true;
    m_entries.clear();
    m_changed.notify_all();
}

void ScrcpyControlQueue::closeWhenWritten(std::chrono::milliseconds limit) {
    {
        std::unique_lock lock(m_lock);
        m_closing = true;
        m_changed.wait_for(lock, limit, [&] { return m_closed || (m_entries.empty() && !m_writing); });
    }
    close();
}

}  // namespace mirovan
