/*
 * Runs posted work on a fixed set of threads that share one queue, guarded by a mutex and a
 * condition variable. Posting appends and wakes one worker; workers take from the front, so work
 * starts in the order posted but may finish in another. Destruction sets the stop flag, wakes
 * every worker and joins them once the queue is drained.
 */
#include "platform/core/ThreadPool.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>

#include "platform/core/Log.h"

namespace mirovan {

namespace {
const LogCategory kThreadPoolLog("ThreadPool");
}

ThreadPool::ThreadPool(std::size_t threadCount, std::string name, ThreadPriority priority)
    : m_name(std::move(name)), m_priority(priority) {
    threadCount = std::max<std::size_t>(threadCount, 1);
    m_threads.reserve(threadCount);
    for (std::size_t index = 0; index < threadCount; ++index) {
        m_threads.push_back(startThreadAt(m_priority, [this] { workLoop(); }));
        // A name longer than 15 bytes would be refused outright rather than shortened, hence the
        // cut.
        pthread_setname_np(m_threads.back().native_handle(), m_name.substr(0, 15).c_str());
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up.
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void ThreadPool::post(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_wake.notify_one();
}

bool ThreadPool::isWorkerThread() const {
    const auto self = std::this_thread::get_id();
    return std::any_of(m_threads.begin(), m_threads.end(),
                       [self](const std::thread& thread) { return thread.get_id() == self; });
}

std::size_t ThreadPool::defaultThreadCount() {
    // hardware_concurrency may report 0 when unknown, which becomes 2; 32 cores give 8.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}

std::size_t ThreadPool::usableCoreCount() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

void ThreadPool::workLoop() {
    for (;;) {
        // Declared inside the loop so that the work and what it captured are destroyed before the
        // worker waits again.
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;  // stopping, and everything posted has run
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            // Runs with the mutex released, so other workers proceed and the work itself may post
            // more.
            work();
        } catch (const std::exception& error) {
            // Work is expected to catch its own errors; one that escapes must not end the thread.
            kThreadPoolLog.error("{}: uncaught exception in posted work: {}", m_name, error.what());
        } catch (...) {
            kThreadPoolLog.error("{}: uncaught exception in posted work", m_name);
        }
    }
}

}  // namespace mirovan
