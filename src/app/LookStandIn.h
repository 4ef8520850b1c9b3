/*
 * Keeps the stage look and tells observers of changes, delays writes so that only the newest value
 * is written, and offers a mask prewarming call that does nothing.
 */
#pragma once
// Stand-ins for the observable holder of the stage look, its debounced writer and the
// frame service, until the look model provides them. Replace with the look model's own
// types when they arrive.

#include <functional>
#include <memory>
#include <optional>

#include "app/ApplicationEvents.h"
#include "model/look/Appearance.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

class AppearanceSettings {
public:
    AppearanceSettings(Appearance value, std::function<void(const Appearance&)> save)
        : m_value(std::move(value)), m_save(std::move(save)) {}
    const Appearance& value() const { return m_value.get(); }
    void setValue(Appearance look) {
        // The value is stored before the save function runs, and that function is called on every
        // set, without comparing old and new. It must not be empty.
        m_value.set(look);
        m_save(m_value.get());
    }
    [[nodiscard]] Connection observe(std::function<void(const Appearance&)> onChange) {
        return m_value.observe(std::move(onChange));
    }

private:
    Observed<Appearance> m_value;
    std::function<void(const Appearance&)> m_save;
};

// Each schedule() restarts the delay: with a delay of 1 s, values given at 0, 0.5 and 0.9 s lead
// to one write at about 1.9 s, of the last value.
template <class T>
class DeferredSave {
public:
    DeferredSave(MainExecutor& executor, std::function<void(const T&)> write, Seconds delay)
        : m_executor(executor), m_write(std::move(write)), m_delay(delay),
          m_atTermination(applicationWillTerminate().connect([this] { flush(); })) {}
    void schedule(T value) {
        m_pending = std::move(value);
        m_wait.cancel();
        m_wait = m_executor.postAfter(m_delay, [this] { flush(); });
    }
    void flush() {
        m_wait.cancel();
        // The value is taken out before the write, so a second flush finds nothing, and a value
        // scheduled during the write is kept.
        if (auto value = std::exchange(m_pending, std::nullopt))
            m_write(*value);
    }
    // Only stops the timer; a pending value is written only if flush() was called before.
    ~DeferredSave() { m_wait.cancel(); }

private:
    MainExecutor& m_executor;
    std::function<void(const T&)> m_write;
    Seconds m_delay;
    std::optional<T> m_pending;
    DelayedCall m_wait;
    // Declared last, so that the members its flush() uses are already constructed when it
    // connects.
    Connection m_atTermination;
};

class DeviceFrameService {
public:
    void prewarmMasks(double, double) {}
};

}  // namespace mirovan
