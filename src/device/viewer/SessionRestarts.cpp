#include "device/viewer/SessionRestarts.h"

#include "device/android/ScrcpySession.h"
#include "platform/core/ErrorSentence.h"

namespace mirovan {

namespace {

bool sameConnection(const std::optional<AndroidConnection>& a, const std::optional<AndroidConnection>& b) {
    return a && b && a->device.serial == b->device.serial;
}

}  // namespace

Task<void> SessionRestarts::restart() {
    auto operation = [self = m_core.weak(this)] { return restartSession(self); };
    return m_gate.run(operation);
}

void SessionRestarts::queue() {
    // Dropping the awaiting side leaves it queued.
    (void)restart();
}

// Each restart touches only the session it made: a session that someone else put in
// place meanwhile (a new connection) is left alone.
Task<void> SessionRestarts::restartSession(AliveRef<SessionRestarts> self) {
    DeviceViewerCore* core = &self.lock().m_core;
    if (!core->activeConnection || !core->state.get().isStreaming())
        co_return;
    const std::optional<AndroidConnection> connection = core->activeConnection;
    // The old session is taken out before it stops, so its stop is never taken for a
    // lost phone: a report from a session that is not the current one is dropped.
    Task<void> stopping = core->stopSession(std::exchange(core->session, nullptr));
    co_await std::move(stopping);

    core = &self.lock().m_core;
    if (core->session || !core->state.get().isStreaming() || !sameConnection(core->activeConnection, connection))
        co_return;
    const std::shared_ptr<ScrcpySession> mine = core->makeSession(*connection);
    core->session = mine;
    std::exception_ptr failure;
    try {
        auto start = [mine](std::stop_token stop) { return mine->start(stop); };
        const ScrcpySessionInfo info = co_await runBlocking(core->workers, start);
        DeviceViewerCore& started = self.lock().m_core;
        if (started.session == mine)
            started.videoSize = Size{double(info.screenSize.width), double(info.screenSize.height)};
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self.exists()) {
        mine->stop();
        co_return;
    }
    core = &self.lock().m_core;
    const bool stillCurrent = core->session == mine;
    if (stillCurrent)
        core->session = nullptr;
    Task<void> stoppingMine = core->stopSession(mine);
    co_await uncancellable(std::move(stoppingMine));
    if (!stillCurrent || !self.exists())
        co_return;
    self.lock().m_core.state = DeviceViewerState::failed(errorSentence(failure));
}

}  // namespace mirovan
