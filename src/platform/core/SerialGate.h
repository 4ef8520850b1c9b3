#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/core/Completion.h"
#include "platform/core/Task.h"

namespace mirovan {

// A chain of tasks that runs submitted work one at a time, in order. run() queues an
// operation (a callable returning a Task) at once, in call order, and gives back a task
// that yields the operation's result. Each operation starts only after the one before
// has completely finished, however it finished (value, error or cancellation), and its
// errors reach only its own caller. Each operation runs in a task of its own: a caller
// that stops waiting (or is cancelled) leaves its operation queued, and it still runs in
// its turn. Used on one thread (the main thread); operations start on `executor`.
class SerialGate {
public:
    explicit SerialGate(Executor& executor) : m_executor(executor) {}
    SerialGate(const SerialGate&) = delete;
    SerialGate& operator=(const SerialGate&) = delete;

    // `operation` is copied; a lambda capturing by value is passed as a named variable.
    template <class Operation>
    auto run(Operation&& passedOperation) -> std::invoke_result_t<std::decay_t<Operation>&> {
        detail::requireNamedWork<Operation>();
        std::decay_t<Operation> operation(std::forward<Operation>(passedOperation));
        using Result = decltype(resultType(std::declval<std::invoke_result_t<decltype(operation)&>>()));
        std::optional<Completion<void>> predecessor = std::move(m_tail);
        Completion<void> finished;
        m_tail = finished;
        Completion<Result> result;
        spawn(m_executor, runInTurn<decltype(operation), Result>(std::move(predecessor), finished, result,
                                                                 std::move(operation)))
            .detach();
        return awaitResult(std::move(result));
    }

private:
    template <class Result>
    static Result resultType(Task<Result>&&);

    // The operation is a parameter so that it lives in this frame until it has finished.
    template <class Operation, class Result>
    static Task<void> runInTurn(std::optional<Completion<void>> predecessor, Completion<void> finished,
                                Completion<Result> result, Operation operation) {
        if (predecessor)
            co_await predecessor->wait();
        try {
            if constexpr (std::is_void_v<Result>) {
                co_await operation();
                result.setValue();
            } else {
                Result value = co_await operation();
                result.setValue(std::move(value));
            }
        } catch (...) {
            result.setException(std::current_exception());
        }
        finished.setValue();
    }

    template <class Result>
    static Task<Result> awaitResult(Completion<Result> result) {
        co_return co_await result.wait();
    }

    Executor& m_executor;
    std::optional<Completion<void>> m_tail;  // finishes when the latest queued operation has
};

}  // namespace mirovan
