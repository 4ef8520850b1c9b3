#include "device/android/PhysicalTouchMonitor.h"
#include "device/android/ScrcpySession.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/ErrorSentence.h"
#include "device/viewer/PhoneStatusReadings.h"

namespace mirovan {

namespace {

constexpr Seconds kWakeWatchPeriod{1.5};
constexpr const char* kDisconnected = "The device was disconnected.";
const ShellCommand kWakeQuery{"dumpsys power | grep -m1 mWakefulness="};

}  // namespace

Task<void> DeviceViewerModel::tearDown() {
    const WeakModel self = weak();
    // The phone's own fingers first, so that none is drawn over what comes next.
    auto stopTouches = [monitor = m_touchMonitor] { monitor->stop(); };
    co_await runBlocking(m_workers, stopTouches);
    DeviceViewerModel& fingers = self.lock();
    fingers.m_phoneFingers.clear();
    fingers.m_pinchFinger.reset();
    fingers.publishOtherFingers();
    co_await fingers.m_apple->tearDown();
    DeviceViewerModel& model = self.lock();
    model.isMirroringIPhone = false;
    model.isShowingIPhone = false;
    Task<void> stopping = model.stopSession(std::exchange(model.m_session, nullptr));
    co_await std::move(stopping);
}

void DeviceViewerModel::resetConnectionState() {
    cancel(m_wakeWatchTask);
    m_activeConnection.reset();
    androidAppearance = std::nullopt;
    cancel(m_snapshotTask);
    m_recentFrames.clear();
}

void DeviceViewerModel::handleDisconnect(WeakModel self, std::weak_ptr<ScrcpySession> session,
                                         std::exception_ptr error) {
    // A replaced session's late report changes nothing.
    const auto reporting = session.lock();
    if (!self.exists() || !reporting)
        return;
    DeviceViewerModel& model = self.lock();
    if (reporting != model.m_session)
        return;
    model.forget(model.m_connectionTask);
    model.resetConnectionState();
    model.state = State::failed(errorSentence(error, kDisconnected));
    // Stopped apart, so that the failure shows at once.
    model.keep(spawn(model.m_services.main, model.stopSession(std::exchange(model.m_session, nullptr))));
}

Task<void> DeviceViewerModel::handleScreenSizeChange(WeakModel self, AndroidScreenSize size) {
    // A newer change cancels this one, so an older size never lands after a newer one.
    DeviceViewerModel& model = self.lock();
    model.heldFrame = model.recentFrame(model.displayRotation);
    const Size newSize{double(size.width), double(size.height)};
    Task<void> settling = refreshDisplayRotation(self, newSize, false);
    co_await std::move(settling);
    co_await cancellationPoint();
    DeviceViewerModel& settled = self.lock();
    settled.videoSize = newSize;
    settled.heldFrame = nullptr;
}

Task<void> DeviceViewerModel::watchWakefulness(WeakModel self, AndroidConnection connection) {
    std::optional<PhoneWakefulness> lastKnown;
    while (true) {
        co_await cancellationPoint();
        co_await pause(self, kWakeWatchPeriod);
        const auto output = co_await self.lock().readShell(connection, kWakeQuery);
        if (const auto now = output ? parseWakefulness(*output) : std::nullopt) {
            if (lastKnown && *lastKnown != PhoneWakefulness::awake && *now == PhoneWakefulness::awake) {
                auto restart = [self] { return restartSession(self); };
                Task<void> restarting = self.lock().m_restarts.run(restart);
                co_await std::move(restarting);
            }
            lastKnown = now;
        }
    }
}

Task<void> DeviceViewerModel::restoreDemoPrep() {
    const WeakModel self = weak();
    resetConnectionState();
    Task<void> restoring = m_demo.restore();
    co_await std::move(restoring);
    DeviceViewerModel& model = self.lock();
    model.m_apps.clear();
    model.m_phoneStates.reset();
    model.connectedSerial = std::nullopt;
}

Task<void> DeviceViewerModel::restoreDevice() {
    const WeakModel self = weak();
    cancel(m_connectionTask);
    forget(m_connectionTask);
    co_await restoreDemoPrep();
    co_await self.lock().tearDown();
}

}  // namespace mirovan
