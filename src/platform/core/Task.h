#pragma once

// Coroutine tasks.
//
//   Task<int> loadCount(ThreadPool& pool, MainExecutor& main) {
//       int count = co_await runBlocking(pool, [] { return countFiles(); });  // back on main here
//       co_await sleepFor(main, Seconds(0.4));
//       co_return count;
//   }
//   TaskHandle handle = spawn(main, refresh(weakModel));   // destroying `handle` cancels
//
// Rules:
// - A Task is lazy: nothing runs until it is awaited with co_await or started with spawn().
//   A Task that is dropped unstarted is simply freed.
// - Every task is on an executor: spawn() starts it on one, an awaited task inherits its
//   awaiter's, and `co_await resumeOn(executor)` moves it. After any co_await the task
//   continues on its executor; when an awaited task finishes elsewhere (it hopped to a
//   pool, say), the awaiter is posted back to its own executor. Exceptions travel to the
//   awaiter unchanged, across such hops too.
// - Cancellation: each task sees the stop token of the task that awaits it; the root's
//   token belongs to its TaskHandle. Once stop is requested, every co_await in the task
//   and its awaited children ends by throwing CancelledError (a child is then not even
//   started), and waits in progress (sleepFor, Completion::wait, a SerialGate's result)
//   end early. Code between two awaits still runs to the next await; blocking work on a
//   pool runs to its end unless it takes the std::stop_token and checks it.
//   `co_await currentStopToken()` hands out the token; `co_await cancellationPoint()`
//   throws if stop was requested; `co_await uncancellable(task)` runs cleanup that must
//   finish; `co_await throughCancel(task)` passes the stop on and takes the task's own
//   answer to it.
// - Lifetimes: a suspended task is never destroyed from outside; it always resumes and
//   unwinds. Tasks that outlive their owner (a model that closes) hold it by
//   std::weak_ptr, and an owner keeps its TaskHandle so that destroying the owner
//   cancels the task. Executors must outlive the tasks that run on them: work dropped
//   by a dying executor leaves its task unfinished (and its memory unfreed).
// - Compiler rules (g++ 12):
//   1. A lambda that captures by value (or a braced aggregate such as Point{1, 2} holding
//      a string) must not be a temporary in an expression that contains co_await: g++ 12
//      destroys it twice when that await throws (an error, or CancelledError), which
//      corrupts shared_ptr counts and strings. Bind it to a named variable first:
//          auto work = [path] { return readFile(path); };
//          auto bytes = co_await runBlocking(pool, work);
//      runBlocking and SerialGate::run refuse such temporaries at compile time.
//   2. A coroutine lambda must capture nothing: its frame refers to the closure object,
//      usually a temporary gone by the time the task runs. Pass what it needs as
//      parameters (they are copied into the frame) or use a plain function.
//   3. Symmetric transfer is not a tail call at -O0, so this Task does not rely on it.

#include <atomic>
#include <cassert>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/MainExecutor.h"

namespace mirovan {

// Thrown by the awaits of a task whose stop was requested.
class CancelledError : public std::runtime_error {
public:
    CancelledError() : std::runtime_error("The operation was cancelled.") {}
};

template <class T = void>
class Task;

namespace detail {

// What every awaiter of ours needs from the task that awaits it.
struct TaskContext {
    std::stop_token stopToken;
    Executor* executor = nullptr;  // where the task continues after its awaits
};

template <class Promise>
TaskContext& contextOf(std::coroutine_handle<Promise> handle) {
    static_assert(std::is_base_of_v<TaskContext, Promise>, "only a Task can await this");
    return handle.promise();
}

inline void resumeOn(Executor* executor, std::coroutine_handle<> handle) {
    assert(executor && "a task always runs on an executor");
    executor->post([handle] { handle.resume(); });
}

struct PromiseBase : TaskContext {
    std::coroutine_handle<> continuation;
    Executor* continuationExecutor = nullptr;
    std::exception_ptr exception;
    // Set by whichever comes second of "the awaiter has suspended" and "this task has
    // finished"; the second one resumes the awaiter. (Symmetric transfer would be simpler,
    // but g++ 12 does not turn it into a tail call at -O0, so a loop of awaits that finish
    // at once would overflow the stack.)
    std::atomic<bool> handoff{false};

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            PromiseBase& promise = handle.promise();
            if (!promise.handoff.exchange(true, std::memory_order_acq_rel))
                return;  // finished inside the awaiter's await_suspend, which carries on
            const std::coroutine_handle<> continuation = promise.continuation;
            if (promise.continuationExecutor && promise.continuationExecutor != promise.executor) {
                // Finished elsewhere: the awaiter continues on its own executor.
                promise.continuationExecutor->post([continuation] { continuation.resume(); });
            } else {
                // The awaiter may free this frame before this returns; nothing here
                // touches it afterwards.
                continuation.resume();
            }
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;

    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T takeResult() {
        if (exception)
            std::rethrow_exception(exception);
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void takeResult() const {
        if (exception)
            std::rethrow_exception(exception);
    }
};

template <class T>
struct UncancellableAwaitable;
template <class T>
struct ThroughCancelAwaitable;

// Awaits a child task: the child inherits the awaiter's token and executor. When
// `ThrowsWhenStopped`, a stop requested before or during the child ends the await with
// CancelledError; otherwise the child runs and its own result or error is taken.
template <class T, bool Cancellable, bool ThrowsWhenStopped = Cancellable>
struct TaskAwaiter {
    std::coroutine_handle<Promise<T>> child;
    TaskContext* parent = nullptr;

    bool await_ready() const noexcept { return false; }
    template <class ParentPromise>
    bool await_suspend(std::coroutine_handle<ParentPromise> parentHandle) {
        parent = &contextOf(parentHandle);
        if (ThrowsWhenStopped && parent->stopToken.stop_requested())
            return false;  // not started; await_resume throws
        Promise<T>& promise = child.promise();
        promise.stopToken = Cancellable ? parent->stopToken : std::stop_token();
        promise.executor = parent->executor;
        promise.continuationExecutor = parent->executor;
        promise.continuation = parentHandle;
        child.resume();
        // Suspend unless the child has already finished (then continue right here).
        return !promise.handoff.exchange(true, std::memory_order_acq_rel);
    }
    T await_resume() {
        if (ThrowsWhenStopped && parent->stopToken.stop_requested())
            throw CancelledError();
        return child.promise().takeResult();
    }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : m_handle(handle) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Task() { reset(); }

    bool isValid() const { return static_cast<bool>(m_handle); }

    auto operator co_await() && noexcept { return detail::TaskAwaiter<T, true>{m_handle}; }
    auto operator co_await() & noexcept { return detail::TaskAwaiter<T, true>{m_handle}; }

private:
    template <class U>
    friend struct detail::UncancellableAwaitable;
    template <class U>
    friend struct detail::ThroughCancelAwaitable;
    void reset() {
        if (m_handle)
            std::exchange(m_handle, {}).destroy();
    }

    std::coroutine_handle<promise_type> m_handle;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

template <class T>
struct UncancellableAwaitable {
    Task<T> task;
    auto operator co_await() && noexcept { return TaskAwaiter<T, false>{task.m_handle}; }
};

template <class T>
struct ThroughCancelAwaitable {
    Task<T> task;
    auto operator co_await() && noexcept { return TaskAwaiter<T, true, false>{task.m_handle}; }
};

struct ResumeOnAwaiter {
    Executor& target;
    TaskContext* context = nullptr;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        context = &contextOf(handle);
        context->executor = &target;
        target.post([handle] { handle.resume(); });
    }
    void await_resume() const {
        if (context->stopToken.stop_requested())
            throw CancelledError();
    }
};

// Reads the awaiting task's context without suspending.
template <class Result, Result (*read)(TaskContext&)>
struct ContextReader {
    std::optional<Result> result;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        result.emplace(read(contextOf(handle)));
        return false;
    }
    Result await_resume() { return std::move(*result); }
};

template <class Work>
using BlockingResult = typename std::conditional_t<std::is_invocable_v<Work&, std::stop_token>,
                                                   std::invoke_result<Work&, std::stop_token>,
                                                   std::invoke_result<Work&>>::type;

inline std::stop_token readStopToken(TaskContext& context) { return context.stopToken; }
inline bool throwIfStopped(TaskContext& context) {
    if (context.stopToken.stop_requested())
        throw CancelledError();
    return false;
}

}  // namespace detail

// Continues the awaiting task on `executor` (the main executor, a pool, a serial executor).
inline detail::ResumeOnAwaiter resumeOn(Executor& executor) { return {executor}; }

// The awaiting task's stop token.
inline auto currentStopToken() { return detail::ContextReader<std::stop_token, &detail::readStopToken>{}; }

// Throws CancelledError when the awaiting task's stop was requested.
inline auto cancellationPoint() { return detail::ContextReader<bool, &detail::throwIfStopped>{}; }

// Awaits `task` without passing cancellation to it and without throwing CancelledError
// afterwards: for cleanup that must finish (restoring a phone's settings, say).
template <class T>
detail::UncancellableAwaitable<T> uncancellable(Task<T> task) {
    return {std::move(task)};
}

// Awaits `task`, passing cancellation on to it, and takes what it ends with even after a
// stop: for work that answers a cancellation itself (a wait that ends early and says so).
template <class T>
detail::ThroughCancelAwaitable<T> throughCancel(Task<T> task) {
    return {std::move(task)};
}

namespace detail {

// g++ 12 destroys a lambda with captures (or a braced aggregate) twice when it is a
// temporary in an expression whose co_await throws. Work with such state must therefore
// arrive as a named variable; stateless or reference-capturing lambdas are harmless.
template <class Work>
constexpr void requireNamedWork() {
    static_assert(std::is_lvalue_reference_v<Work> || std::is_trivially_destructible_v<std::remove_cvref_t<Work>>,
                  "bind a lambda that captures by value to a named variable before awaiting with it "
                  "(g++ 12 destroys such temporaries twice when the await throws)");
}

template <class Work>
Task<BlockingResult<Work>> runBlockingOn(Executor& pool, Work work) {
    const std::stop_token token = co_await currentStopToken();
    co_await resumeOn(pool);
    if constexpr (std::is_invocable_v<Work&, std::stop_token>) {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&, std::stop_token>>)
            work(token);
        else
            co_return work(token);
    } else {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>)
            work();
        else
            co_return work();
    }
}

}  // namespace detail

// Runs `work` on `pool` and gives its result (or exception) back to the awaiting task on
// its own executor. `work` may take a std::stop_token to notice cancellation. A lambda
// that captures by value must be passed as a named variable (see the rules above).
template <class Work>
Task<detail::BlockingResult<std::decay_t<Work>>> runBlocking(Executor& pool, Work&& work) {
    detail::requireNamedWork<Work>();
    return detail::runBlockingOn<std::decay_t<Work>>(pool, std::decay_t<Work>(std::forward<Work>(work)));
}

// The owner's side of a started task. Destroying the handle (or cancel()) requests stop;
// detach() lets the task run on without an owner.
class TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(TaskHandle&& other) noexcept = default;
    TaskHandle& operator=(TaskHandle&& other) noexcept;
    ~TaskHandle();

    void cancel();
    // True once the task has ended, whichever way.
    bool isDone() const;
    void detach();

private:
    friend TaskHandle spawn(Executor& executor, Task<void> task);

public:
    struct State {
        std::stop_source stopSource;
        std::atomic<bool> done{false};
    };

private:
    explicit TaskHandle(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

// Starts `task` on `executor` (posted, so it begins on the executor's next turn). An
// exception other than CancelledError that ends the task is logged.
TaskHandle spawn(Executor& executor, Task<void> task);

}  // namespace mirovan
