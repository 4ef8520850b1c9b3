#pragma once

#include <exception>
#include <optional>

#include <gtest/gtest.h>

#include "platform/core/Completion.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/Task.h"

namespace mirovan::test {

namespace detail {
template <class T>
Task<void> storeResult(Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done) {
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}
template <class T>
Task<T> waitCompletion(Completion<T> completion) {
    co_return co_await completion.wait();
}
}  // namespace detail

// Runs `task` on the manual executor until it ends (its worker threads run for real)
// and returns its result, rethrowing its error.
template <class T>
T awaitTask(ManualExecutor& main, Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    TaskHandle handle = spawn(main, detail::storeResult<T>(std::move(task), result, error, done));
    if (!main.runUntil([&] { return done; }, std::chrono::seconds(60)))
        throw std::runtime_error("the task did not end");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

template <class T>
T awaitCompletion(ManualExecutor& main, Completion<T> completion) {
    return awaitTask(main, detail::waitCompletion<T>(std::move(completion)));
}

}  // namespace mirovan::test
