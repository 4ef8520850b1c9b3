#pragma once

#include <future>
#include <string>
#include <utility>

#include "platform/core/Completion.h"
#include "platform/core/SerialExecutor.h"

namespace mirovan {

// The serial queue a recording writer keeps all its state on. Other threads reach that
// state only by posting work, by a synchronous read, or by awaiting a result.
class WriterQueue {
public:
    explicit WriterQueue(std::string name) : m_executor(std::move(name)) {}

    void post(std::function<void()> work) { m_executor.post(std::move(work)); }

    // Runs `read` on the queue and waits for its result. Never call it from the queue.
    template <class Read>
    auto read(Read read) {
        using Result = decltype(read());
        std::packaged_task<Result()> task(std::move(read));
        std::future<Result> result = task.get_future();
        m_executor.post([&task] { task(); });
        return result.get();
    }

    // Runs `work` on the queue; a task awaits the completion it fulfils.
    template <class Result, class Work>
    Completion<Result> complete(Work work) {
        Completion<Result> done;
        m_executor.post([done, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    work();
                    done.setValue();
                } else {
                    done.setValue(work());
                }
            } catch (...) {
                done.setException(std::current_exception());
            }
        });
        return done;
    }

    Executor& executor() { return m_executor; }
    bool isCurrent() const { return m_executor.isCurrent(); }

private:
    SerialExecutor m_executor;
};

}  // namespace mirovan
