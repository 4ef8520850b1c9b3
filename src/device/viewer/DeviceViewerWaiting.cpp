#include "device/android/PhysicalTouchMonitor.h"
#include "device/android/ScrcpySession.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "device/viewer/OrientationRules.h"

namespace mirovan {

namespace {

constexpr Seconds kDevicePollPeriod{2};

std::optional<PointerEvent::Kind> pointerKind(PhysicalTouch::Phase phase) {
    switch (phase) {
    case PhysicalTouch::Phase::down: return PointerEvent::Kind::down;
    case PhysicalTouch::Phase::move: return PointerEvent::Kind::move;
    case PhysicalTouch::Phase::up: return PointerEvent::Kind::up;
    }
    return std::nullopt;
}

}  // namespace

void DeviceViewerModel::waitForDevice() {
    cancel(m_waitingTask);
    m_waitingTask = spawn(m_services.main, pollForDevice(weak()));
}

Task<void> DeviceViewerModel::pollForDevice(WeakModel self) {
    while (true) {
        co_await cancellationPoint();
        co_await pause(self, kDevicePollPeriod);
        if (self.lock().state.get().kind() != State::Kind::waiting)
            co_return;
        co_await self.lock().refreshDevices();
        co_await cancellationPoint();
        DeviceViewerModel& model = self.lock();
        if (model.state.get().kind() != State::Kind::waiting)
            co_return;
        for (const auto& device : model.devices.get())
            if (device.state == AndroidDevice::State::device && !device.isTV) {
                model.startConnection();
                co_return;
            }
    }
}

void DeviceViewerModel::startWakeWatch() {
    cancel(m_wakeWatchTask);
    if (!m_activeConnection)
        return;
    m_wakeWatchTask = spawn(m_services.main, watchWakefulness(weak(), *m_activeConnection));
}

void DeviceViewerModel::startPhysicalTouches(const AndroidConnection& connection) {
    m_fingerTracker = FingerTracker{};
    // A teardown that stops the monitor before this start runs on a worker still wins.
    auto start = [monitor = m_touchMonitor, adb = connection.adb, serial = connection.device.serial,
                  stops = m_touchMonitor->stopCount()] { monitor->start(adb, serial, stops); };
    keep(spawn(m_services.main, runBlocking(m_workers, start)));
}

void DeviceViewerModel::handlePhysicalTouch(const PhysicalTouch& touch) {
    // The panel keeps its natural orientation while the picture turns.
    const ScreenRotation rotation = displayRotation;
    if (const auto lead = m_fingerTracker.update(touch))
        if (const auto kind = pointerKind(lead->phase))
            physicalTouches.notify(PointerEvent{*kind, panelPointOnPicture(lead->point, rotation)});
    m_phoneFingers.clear();
    for (const Point& finger : m_fingerTracker.otherFingers())
        m_phoneFingers.push_back(panelPointOnPicture(finger, rotation));
    publishOtherFingers();
}

void DeviceViewerModel::publishOtherFingers() {
    std::vector<Point> fingers = m_phoneFingers;
    if (m_pinchFinger)
        fingers.push_back(*m_pinchFinger);
    otherFingers = std::move(fingers);
}

bool DeviceViewerModel::supportsPinch() const {
    if (m_apple->hasSimulator())
        return true;
    return m_session && !m_apple->mirroring() && !isShowingIPhone.get();
}

void DeviceViewerModel::sendPinchFinger(AndroidTouchAction action, double x, double y) {
    if (!supportsPinch())
        return;
    const Size size = videoSize;
    if (size.width <= 0 || size.height <= 0)
        return;
    const Point point{x / size.width, y / size.height};
    if (m_apple->hasSimulator()) {
        // The simulator takes both fingers in one event with the first finger's touch,
        // which also ends the pinch when it lifts.
        if (action == AndroidTouchAction::up)
            return;
        m_pinchFinger = point;
    } else {
        m_session->sendTouch(action, true, x, y);
        if (action == AndroidTouchAction::up)
            m_pinchFinger.reset();
        else
            m_pinchFinger = point;
    }
    publishOtherFingers();
}

}  // namespace mirovan
