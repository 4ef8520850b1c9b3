#include "device/viewer/ConnectionUpkeep.h"

#include "device/android/ScrcpySession.h"
#include "device/viewer/OrientationRules.h"
#include "device/viewer/PhoneStatusReadings.h"
#include "device/viewer/SessionRestarts.h"
#include "platform/core/ErrorSentence.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

namespace {

constexpr Seconds kWakeWatchPeriod{1.5};
constexpr int kOrientationAttempts = 6;
constexpr Seconds kOrientationRetryDelay{0.15};
constexpr Seconds kSnapshotPeriod{0.3};
constexpr size_t kRecentFramesKept = 2;
constexpr const char* kDisconnected = "The device was disconnected.";
const ShellCommand kWakeQuery{"dumpsys power | grep -m1 mWakefulness="};

}  // namespace

void ConnectionUpkeep::reset() {
    DeviceViewerCore::cancel(m_wakeWatchTask);
    m_view.core.activeConnection.reset();
    m_view.androidAppearance = std::nullopt;
    DeviceViewerCore::cancel(m_snapshotTask);
    m_recentFrames.clear();
}

void ConnectionUpkeep::handleDisconnect(const std::weak_ptr<ScrcpySession>& session, std::exception_ptr error) {
    // A replaced session's late report changes nothing.
    const auto reporting = session.lock();
    DeviceViewerCore& core = m_view.core;
    if (!reporting || reporting != core.session)
        return;
    m_view.endConnectionAttempt();
    reset();
    core.state = DeviceViewerState::failed(errorSentence(error, kDisconnected));
    // Stopped apart, so that the failure shows at once.
    core.keep(spawn(core.main, core.stopSession(std::exchange(core.session, nullptr))));
}

void ConnectionUpkeep::handleScreenSizeChange(AndroidScreenSize size) {
    DeviceViewerCore::cancel(m_sizeChangeTask);
    m_sizeChangeTask = spawn(m_view.core.main, settleScreenSize(m_view.core.weak(this), size));
}

Task<void> ConnectionUpkeep::settleScreenSize(AliveRef<ConnectionUpkeep> self, AndroidScreenSize size) {
    ConnectionUpkeep& upkeep = self.lock();
    upkeep.m_view.heldFrame = upkeep.recentFrame(upkeep.m_view.core.displayRotation);
    const Size newSize{double(size.width), double(size.height)};
    Task<void> settling = refreshDisplayRotation(self, newSize, false);
    co_await std::move(settling);
    co_await cancellationPoint();
    ConnectionUpkeep& settled = self.lock();
    settled.m_view.core.videoSize = newSize;
    settled.m_view.heldFrame = nullptr;
}

Task<void> ConnectionUpkeep::settleRotation() { return refreshDisplayRotation(m_view.core.weak(this), {}, true); }

Task<void> ConnectionUpkeep::refreshDisplayRotation(AliveRef<ConnectionUpkeep> self, Size size, bool useCurrentSize) {
    const Size picture = useCurrentSize ? self.lock().m_view.core.videoSize.get() : size;
    ScreenRotation chosen = rotationFromShape(picture.width, picture.height);
    for (int attempt = 0; attempt < kOrientationAttempts; ++attempt) {
        DeviceViewerCore& core = self.lock().m_view.core;
        std::optional<ScreenRotation> parsed;
        if (const std::optional<AndroidConnection> connection = core.activeConnection) {
            const auto output = co_await core.readShell(*connection, orientationQuery());
            parsed = output ? parseScreenRotation(*output) : std::nullopt;
        }
        if (parsed && rotationFitsPicture(*parsed, picture.width, picture.height)) {
            chosen = *parsed;
            break;
        }
        if (attempt + 1 == kOrientationAttempts)
            break;
        co_await self.lock().pause(kOrientationRetryDelay);
    }
    self.lock().m_view.core.displayRotation = chosen;
}

void ConnectionUpkeep::startWakeWatch() {
    DeviceViewerCore::cancel(m_wakeWatchTask);
    if (!m_view.core.activeConnection)
        return;
    m_wakeWatchTask = spawn(m_view.core.main, watchWakefulness(m_view.core.weak(this), *m_view.core.activeConnection));
}

Task<void> ConnectionUpkeep::watchWakefulness(AliveRef<ConnectionUpkeep> self, AndroidConnection connection) {
    std::optional<PhoneWakefulness> lastKnown;
    while (true) {
        co_await cancellationPoint();
        co_await self.lock().pause(kWakeWatchPeriod);
        const auto output = co_await self.lock().m_view.core.readShell(connection, kWakeQuery);
        if (const auto now = output ? parseWakefulness(*output) : std::nullopt) {
            if (lastKnown && *lastKnown != PhoneWakefulness::awake && *now == PhoneWakefulness::awake) {
                Task<void> restarting = self.lock().m_view.restarts.restart();
                co_await std::move(restarting);
            }
            lastKnown = now;
        }
    }
}

void ConnectionUpkeep::startFrameSnapshots() {
    DeviceViewerCore::cancel(m_snapshotTask);
    m_recentFrames.clear();
    m_snapshotTask = spawn(m_view.core.main, takeFrameSnapshots(m_view.core.weak(this)));
}

Task<void> ConnectionUpkeep::takeFrameSnapshots(AliveRef<ConnectionUpkeep> self) {
    while (true) {
        co_await cancellationPoint();
        co_await self.lock().pause(kSnapshotPeriod);
        ConnectionUpkeep& upkeep = self.lock();
        const auto& last = upkeep.m_view.frameHub.lastFrame();
        if (!upkeep.m_view.core.state.get().isStreaming() || !last || !last->frame)
            continue;
        // Frames are immutable and shared, so the still is the frame itself.
        upkeep.m_recentFrames.push_back(last->frame);
        if (upkeep.m_recentFrames.size() > kRecentFramesKept)
            upkeep.m_recentFrames.erase(upkeep.m_recentFrames.begin());
    }
}

VideoFrameRef ConnectionUpkeep::recentFrame(ScreenRotation rotation) const {
    // The oldest first: a frame from before a turn wins over one taken during it.
    for (const auto& frame : m_recentFrames)
        if (rotationFitsPicture(rotation, frame->width(), frame->height()))
            return frame;
    return nullptr;
}

}  // namespace mirovan
