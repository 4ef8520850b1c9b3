#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/core/ThreadPool.h"

namespace mirovan {

// Runs posted work one item at a time, in posting order, on a thread of its own: the
// serial queues ("Mirovan.MCP", "Mirovan.Audio", ...) and each media writer own one.
// Its thread runs at `priority`, by default the priority of the thread making it.
// Destruction finishes the work already posted.
class SerialExecutor final : public Executor {
public:
    explicit SerialExecutor(std::string name, ThreadPriority priority = ThreadPriority::ofThisThread())
        : m_thread(1, std::move(name), priority) {}

    void post(std::function<void()> work) override { m_thread.post(std::move(work)); }
    bool isCurrent() const { return m_thread.isWorkerThread(); }
    ThreadPriority priority() const { return m_thread.priority(); }
    // Blocks until the work posted so far has run. Never from the executor's own thread.
    void waitUntilIdle() {
        // The marker owns the promise, which may still be inside set_value when we return.
        auto marker = std::make_shared<std::promise<void>>();
        std::future<void> reached = marker->get_future();
        post([marker] { marker->set_value(); });
        reached.wait();
    }

private:
    ThreadPool m_thread;
};

}  // namespace mirovan
