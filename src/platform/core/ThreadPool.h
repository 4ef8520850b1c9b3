#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainExecutor.h"
#include "platform/core/ThreadPriority.h"

namespace mirovan {

// An executor over a fixed number of worker threads, for blocking work (external tools,
// socket connects, file and codec work). Work never touches a model: it hands results
// back to the main executor. Destroying the pool finishes the work already posted, then
// joins the threads; posting during or after destruction is a fault of the owner.
// Its threads run at the priority it was made with, whichever thread posts the work.
class ThreadPool final : public Executor {
public:
    // `name` labels the threads for debuggers (the system keeps its first 15 bytes). The
    // threads run at `priority`, by default the priority of the thread making the pool.
    explicit ThreadPool(std::size_t threadCount = defaultThreadCount(), std::string name = "Mirovan.Pool",
                        ThreadPriority priority = ThreadPriority::ofThisThread());
    ~ThreadPool() override;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void post(std::function<void()> work) override;
    // True when called on one of this pool's threads.
    bool isWorkerThread() const;
    ThreadPriority priority() const { return m_priority; }

    static std::size_t defaultThreadCount();
    // The cores this process may run on (its CPU affinity, so a pinned run sees its pin);
    // at least 1.
    static std::size_t usableCoreCount();

private:
    void workLoop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::string m_name;
    const ThreadPriority m_priority;
    std::vector<std::thread> m_threads;
};

}  // namespace mirovan
