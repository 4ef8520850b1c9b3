#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "device/android/TCPSocket.h"

namespace mirovan {

// Control messages waiting for the session's writer thread. Pushing never blocks. Once
// `capacity` messages wait, a move or a scroll takes the place of the waiting one of its
// kind among the moves and scrolls at the end (the latest wins), so a stalled phone
// costs motion detail but never a press, a release, a key or a text.
class ScrcpyControlQueue {
public:
    // Which waiting message a new one may replace when the queue is full.
    enum class Merging { never, primaryFingerMove, secondFingerMove, scroll };

    explicit ScrcpyControlQueue(size_t capacity) : m_capacity(capacity) {}

    void push(Bytes message, Merging merging);
    // The oldest message, waiting for one; nothing once closed. A call also says the
    // message it returned before has been written.
    std::optional<Bytes> pop();
    // Drops what waits and every later push, and wakes pop().
    void close();
    // Takes no more pushes, waits up to `limit` for what waits to be written (the
    // writer back in pop()), then closes.
    void closeWhenWritten(std::chrono::milliseconds limit);

private:
    struct Entry {
        Bytes message;
        Merging merging;
    };

    const size_t m_capacity;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;
    bool m_closed = false;
    bool m_closing = false;
    // A popped message whose writer has not come back for the next one.
    bool m_writing = false;
};

}  // namespace mirovan
