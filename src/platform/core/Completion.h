#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <variant>

#include "platform/core/Task.h"

namespace mirovan {

// A one-shot result that a task awaits and anyone fulfils, from any thread: the bridge
// from callbacks and worker threads into tasks. The first setValue/setException wins;
// later ones are ignored. One task awaits it at a time; it resumes on its own executor.
// The wait ends early with CancelledError when the awaiting task is cancelled (the
// result may still arrive later and is then dropped). Copies share one result.
template <class T = void>
class Completion {
    struct Unit {};
    using Value = std::conditional_t<std::is_void_v<T>, Unit, T>;

    struct State {
        std::mutex mutex;
        std::variant<std::monostate, Value, std::exception_ptr> result;
        std::coroutine_handle<> waiter;
        Executor* waiterExecutor = nullptr;
        bool resumed = false;

        bool hasResult() const { return result.index() != 0; }
        // Takes the waiter for resuming, once; call with the mutex held.
        std::coroutine_handle<> claimWaiter() {
            if (!waiter || resumed)
                return {};
            resumed = true;
            return waiter;
        }
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    template <class... Args>
    void setValue(Args&&... args) {
        fulfil([&](State& state) { state.result.template emplace<1>(std::forward<Args>(args)...); });
    }
    void setException(std::exception_ptr error) {
        fulfil([&](State& state) { state.result.template emplace<2>(std::move(error)); });
    }
    bool isSet() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->hasResult();
    }

    auto wait() const { return Awaiter{m_state, nullptr, std::nullopt}; }

private:
    template <class Store>
    void fulfil(Store store) {
        std::coroutine_handle<> waiter;
        Executor* executor = nullptr;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->hasResult())
                return;
            store(*m_state);
            waiter = m_state->claimWaiter();
            executor = m_state->waiterExecutor;
        }
        if (waiter)
            detail::resumeOn(executor, waiter);
    }

    struct WakeOnStop {
        std::shared_ptr<State> state;
        void operator()() const {
            std::coroutine_handle<> waiter;
            Executor* executor = nullptr;
            {
                std::lock_guard lock(state->mutex);
                waiter = state->claimWaiter();
                executor = state->waiterExecutor;
            }
            if (waiter)
                detail::resumeOn(executor, waiter);
        }
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        detail::TaskContext* context = nullptr;
        std::optional<std::stop_callback<WakeOnStop>> onStop;

        bool await_ready() const noexcept { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> handle) {
            context = &detail::contextOf(handle);
            if (context->stopToken.stop_requested())
                return false;
            // Registered before the waiter is published: once it is, this frame may
            // resume on another thread at any moment.
            onStop.emplace(context->stopToken, WakeOnStop{state});
            std::lock_guard lock(state->mutex);
            assert(!state->waiter && "a Completion has one waiter at a time");
            if (state->hasResult() || context->stopToken.stop_requested())
                return false;
            state->waiter = handle;
            state->waiterExecutor = context->executor;
            return true;
        }
        T await_resume() {
            onStop.reset();
            std::lock_guard lock(state->mutex);
            state->waiter = {};
            state->resumed = false;
            if (context->stopToken.stop_requested())
                throw CancelledError();
            if (auto* error = std::get_if<2>(&state->result))
                std::rethrow_exception(*error);
            if constexpr (!std::is_void_v<T>)
                return std::move(std::get<1>(state->result));
        }
    };

    std::shared_ptr<State> m_state;
};

}  // namespace mirovan
