#pragma once

#include <memory>

#include "platform/core/MainExecutor.h"

class QObject;

namespace mirovan {

// The program's main executor: Qt's event loop of the thread that creates it (the GUI
// thread). post() is safe from any thread and queues the work as an event; postAfter
// uses a precise single-shot timer; now() is the steady clock. Work still queued when the
// executor is destroyed is dropped.
class QtMainExecutor final : public MainExecutor {
public:
    QtMainExecutor();
    ~QtMainExecutor() override;
    QtMainExecutor(const QtMainExecutor&) = delete;
    QtMainExecutor& operator=(const QtMainExecutor&) = delete;

    void post(std::function<void()> work) override;
    DelayedCall postAfter(Seconds delay, std::function<void()> work) override;
    bool isMainThread() const override;
    SteadyTime now() const override;

private:
    // Queued calls and timers are bound to this object, so Qt discards them with it.
    std::unique_ptr<QObject> m_context;
};

}  // namespace mirovan
