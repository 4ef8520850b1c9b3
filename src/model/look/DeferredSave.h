#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// Writes only the newest value, once `delay` has passed without a newer one, and at once
// when the application is about to quit. Lives on the main thread.
template <class T>
class DeferredSave {
public:
    using Write = std::function<void(const T&)>;

    // `aboutToQuit` (optional) is the application's last call before it ends; a pending
    // value is written then. The subscription ends with this object.
    DeferredSave(MainExecutor& executor, Seconds delay, Write write, Signal<>* aboutToQuit = nullptr)
        : m_executor(executor), m_delay(delay), m_write(std::move(write)) {
        if (aboutToQuit)
            m_quitConnection = aboutToQuit->connect([this] { flush(); });
    }
    ~DeferredSave() { m_wait.cancel(); }
    DeferredSave(const DeferredSave&) = delete;
    DeferredSave& operator=(const DeferredSave&) = delete;

    // Remembers `value` (dropping an older pending one) and restarts the wait.
    void schedule(T value) {
        m_pending = std::move(value);
        m_wait.cancel();
        // A cancelled call never runs, and the destructor cancels, so `this` is alive.
        m_wait = m_executor.postAfter(m_delay, [this] { flush(); });
    }

    // Stops the wait and writes the pending value, if any.
    void flush() {
        m_wait.cancel();
        m_wait = {};
        if (!m_pending)
            return;
        T value = std::move(*m_pending);
        m_pending.reset();
        m_write(value);
    }

    bool isWaiting() const { return m_pending.has_value(); }

private:
    MainExecutor& m_executor;
    Seconds m_delay;
    Write m_write;
    std::optional<T> m_pending;
    DelayedCall m_wait;
    Connection m_quitConnection;
};

}  // namespace mirovan
