#pragma once

#include <functional>
#include <thread>

namespace mirovan {

// A thread's priority as steps of niceness below the process's normal priority, the one
// its main thread started with (Linux keeps a niceness per thread). 0 is normal.
class ThreadPriority {
public:
    static ThreadPriority normal() { return ThreadPriority(0); }
    // The calling thread's.
    static ThreadPriority ofThisThread();

    // This one lowered `steps` further.
    ThreadPriority loweredBy(int steps) const { return ThreadPriority(m_stepsBelowNormal + steps); }
    int stepsBelowNormal() const { return m_stepsBelowNormal; }
    // The niceness the system gives a thread at this priority.
    int niceness() const;

    friend bool operator==(ThreadPriority, ThreadPriority) = default;

private:
    explicit ThreadPriority(int stepsBelowNormal) : m_stepsBelowNormal(stepsBelowNormal) {}

    int m_stepsBelowNormal;
};

// A thread that runs `body` at `priority`, whatever the calling thread's. A new thread
// starts at its creator's priority and an unprivileged thread can lower its own but never
// raise it, so a thread meant to run above its creator's is started by a thread kept at
// normal priority since the program loaded.
std::thread startThreadAt(ThreadPriority priority, std::function<void()> body);

}  // namespace mirovan
