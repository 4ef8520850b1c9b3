#include "device/android/ScrcpySession.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/ErrorSentence.h"
#include "device/viewer/OrientationRules.h"
#include "device/viewer/PhoneStatusReadings.h"

namespace mirovan {

namespace {

constexpr int kOrientationAttempts = 6;
constexpr Seconds kOrientationRetryDelay{0.15};
constexpr Seconds kSnapshotPeriod{0.3};
constexpr size_t kRecentFramesKept = 2;

bool sameConnection(const std::optional<AndroidConnection>& a, const std::optional<AndroidConnection>& b) {
    return a && b && a->device.serial == b->device.serial;
}

}  // namespace

void DeviceViewerModel::queueRestart() {
    auto restart = [self = weak()] { return restartSession(self); };
    // Queued at once in call order; dropping the awaiting side leaves it queued.
    (void)m_restarts.run(restart);
}

// Each restart touches only the session it made: a session that someone else put in
// place meanwhile (a new connection) is left alone.
Task<void> DeviceViewerModel::restartSession(WeakModel self) {
    DeviceViewerModel* model = &self.lock();
    if (!model->m_activeConnection || !model->state.get().isStreaming())
        co_return;
    const std::optional<AndroidConnection> connection = model->m_activeConnection;
    // The old session is taken out before it stops, so its stop is never taken for a
    // lost phone: a report from a session that is not the current one is dropped.
    Task<void> stopping = model->stopSession(std::exchange(model->m_session, nullptr));
    co_await std::move(stopping);

    model = &self.lock();
    if (model->m_session || !model->state.get().isStreaming() ||
        !sameConnection(model->m_activeConnection, connection))
        co_return;
    const std::shared_ptr<ScrcpySession> mine = model->makeSession(*connection);
    model->m_session = mine;
    std::exception_ptr failure;
    try {
        auto start = [mine](std::stop_token stop) { return mine->start(stop); };
        const ScrcpySessionInfo info = co_await runBlocking(model->m_workers, start);
        DeviceViewerModel& started = self.lock();
        if (started.m_session == mine)
            started.videoSize = Size{double(info.screenSize.width), double(info.screenSize.height)};
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self.exists()) {
        mine->stop();
        co_return;
    }
    model = &self.lock();
    const bool stillCurrent = model->m_session == mine;
    if (stillCurrent)
        model->m_session = nullptr;
    Task<void> stoppingMine = model->stopSession(mine);
    co_await uncancellable(std::move(stoppingMine));
    if (!stillCurrent || !self.exists())
        co_return;
    self.lock().state = State::failed(errorSentence(failure));
}

Task<void> DeviceViewerModel::refreshDisplayRotation(WeakModel self, Size size, bool useCurrentSize) {
    const Size picture = useCurrentSize ? self.lock().videoSize.get() : size;
    ScreenRotation chosen = rotationFromShape(picture.width, picture.height);
    for (int attempt = 0; attempt < kOrientationAttempts; ++attempt) {
        DeviceViewerModel& model = self.lock();
        std::optional<ScreenRotation> parsed;
        if (const std::optional<AndroidConnection> connection = model.m_activeConnection) {
            const auto output = co_await model.readShell(*connection, orientationQuery());
            parsed = output ? parseScreenRotation(*output) : std::nullopt;
        }
        if (parsed && rotationFitsPicture(*parsed, picture.width, picture.height)) {
            chosen = *parsed;
            break;
        }
        if (attempt + 1 == kOrientationAttempts)
            break;
        co_await pause(self, kOrientationRetryDelay);
    }
    self.lock().displayRotation = chosen;
}

void DeviceViewerModel::startFrameSnapshots() {
    cancel(m_snapshotTask);
    m_recentFrames.clear();
    m_snapshotTask = spawn(m_services.main, takeFrameSnapshots(weak()));
}

Task<void> DeviceViewerModel::takeFrameSnapshots(WeakModel self) {
    while (true) {
        co_await cancellationPoint();
        co_await pause(self, kSnapshotPeriod);
        DeviceViewerModel& model = self.lock();
        const auto& last = model.m_frameHub.lastFrame();
        if (!model.state.get().isStreaming() || !last || !last->frame)
            continue;
        // Frames are immutable and shared, so the still is the frame itself.
        model.m_recentFrames.push_back(last->frame);
        if (model.m_recentFrames.size() > kRecentFramesKept)
            model.m_recentFrames.erase(model.m_recentFrames.begin());
    }
}

VideoFrameRef DeviceViewerModel::recentFrame(ScreenRotation rotation) const {
    // The oldest first: a frame from before a turn wins over one taken during it.
    for (const auto& frame : m_recentFrames)
        if (rotationFitsPicture(rotation, frame->width(), frame->height()))
            return frame;
    return nullptr;
}

}  // namespace mirovan
