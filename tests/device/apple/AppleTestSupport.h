#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "platform/core/ManualExecutor.h"
#include "platform/core/Task.h"

namespace mirovan::test {

template <class T>
struct TaskOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
};

template <class T>
Task<void> recordOutcome(Task<T> task, TaskOutcome<T>& outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.value = true;
        } else {
            outcome.value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.done = true;
}

// Starts `task` on the manual executor; the test moves virtual time and reads the outcome.
template <class T>
TaskHandle start(ManualExecutor& main, Task<T> task, TaskOutcome<T>& outcome) {
    TaskHandle handle = spawn(main, recordOutcome<T>(std::move(task), outcome));
    main.runUntilIdle();
    return handle;
}

// Runs `task` until it ends (worker threads run for real; virtual time stands still).
template <class T>
T finish(ManualExecutor& main, Task<T> task) {
    TaskOutcome<T> outcome;
    TaskHandle handle = spawn(main, recordOutcome<T>(std::move(task), outcome));
    if (!main.runUntil([&] { return outcome.done; }, std::chrono::seconds(30)))
        throw std::runtime_error("the task did not end");
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

}  // namespace mirovan::test
