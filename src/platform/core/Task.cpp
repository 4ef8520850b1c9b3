/*
 * Runs a task to its end inside a detached root coroutine that shares a State with the TaskHandle:
 * the handle requests stop through it, and the root marks the end in it. Both hold the State by
 * shared_ptr, so either may go first.
 */
#include "platform/core/Task.h"

#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kTaskLog("Task");

// The root frame of a spawned task: it frees itself when the task has ended.
struct DetachedTask {
    struct promise_type : detail::TaskContext {
        DetachedTask get_return_object() noexcept {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Holds the body back until spawn() has set the token and executor, which the first
        // co_await reads.
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }  // the body catches all
    };
    std::coroutine_handle<promise_type> handle;
};

DetachedTask runDetached(Task<void> task, std::shared_ptr<TaskHandle::State> state) {
    try {
        co_await std::move(task);
    } catch (const CancelledError&) {
    } catch (const std::exception& error) {
        kTaskLog.error("a task ended with an error: {}", error.what());
    } catch (...) {
        kTaskLog.error("a task ended with an unknown error");
    }
    // Reached after success, error and cancellation alike, while the task's own frame still
    // exists.
    state->done.store(true);
}

}  // namespace

TaskHandle& TaskHandle::operator=(TaskHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
    }
    return *this;
}

TaskHandle::~TaskHandle() { cancel(); }

void TaskHandle::cancel() {
    if (m_state)
        m_state->stopSource.request_stop();
}

bool TaskHandle::isDone() const { return !m_state || m_state->done.load(); }

// Requests no stop; afterwards isDone() is true even while the task still runs.
void TaskHandle::detach() { m_state.reset(); }

TaskHandle spawn(Executor& executor, Task<void> task) {
    auto state = std::make_shared<TaskHandle::State>();
    DetachedTask root = runDetached(std::move(task), state);
    root.handle.promise().stopToken = state->stopSource.get_token();
    root.handle.promise().executor = &executor;
    // Last use of the frame here: once posted, it may run and free itself on another thread.
    detail::resumeOn(&executor, root.handle);
    return TaskHandle(std::move(state));
}

}  // namespace mirovan
