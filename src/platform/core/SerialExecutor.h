#pragma once

#include <functional>
#include <string>

#include "platform/core/ThreadPool.h"

namespace mirovan {

// Runs posted work one item at a time, in posting order, on a thread of its own: the
// serial queues ("Mirovan.MCP", "Mirovan.Audio", ...) and each media writer own one.
// Destruction finishes the work already posted.
class SerialExecutor final : public Executor {
public:
    explicit SerialExecutor(std::string name) : m_thread(1, std::move(name)) {}

    void post(std::function<void()> work) override { m_thread.post(std::move(work)); }
    bool isCurrent() const { return m_thread.isWorkerThread(); }

private:
    ThreadPool m_thread;
};

}  // namespace mirovan
