/*
 * Turns touches on the phone's own panel into pointer events and finger positions on the picture.
 * They arrive on the monitor's reader thread and are posted to the main thread, where the tracker
 * singles out a lead finger. Its events go to `physicalTouches`, while the other fingers, joined
 * by an optional pinch finger, are published as one list.
 */
#include "device/viewer/PhoneFingers.h"

#include "device/android/PhysicalTouchMonitor.h"
#include "device/viewer/OrientationRules.h"

namespace mirovan {

namespace {

std::optional<PointerEvent::Kind> pointerKind(PhysicalTouch::Phase phase) {
    switch (phase) {
    case PhysicalTouch::Phase::down: return PointerEvent::Kind::down;
    case PhysicalTouch::Phase::move: return PointerEvent::Kind::move;
    case PhysicalTouch::Phase::up: return PointerEvent::Kind::up;
    }
    return std::nullopt;
}

}  // namespace

PhoneFingers::PhoneFingers(View view) : m_view(std::move(view)) {
    // Touches arrive on the monitor's reader thread and are handed to the main thread.
    m_monitor = PhysicalTouchMonitor::make(
        [this, alive = m_view.core.alive(), &main = m_view.core.main](const PhysicalTouch& touch) {
            // The reader thread uses its own capture of `main` and leaves `this` alone. The
            // lifetime is checked inside the posted work, since the object may go between the post
            // and its turn.
            main.post([this, alive, touch] {
                if (!alive.expired())
                    handle(touch);
            });
        });
}

void PhoneFingers::watch(const AndroidConnection& connection) {
    // A fresh tracker keeps fingers of an earlier connection from being carried over.
    m_tracker = FingerTracker{};
    // A teardown that stops the monitor before this start runs on a worker still wins.
    auto start = [monitor = m_monitor, adb = connection.adb, serial = connection.device.serial,
                  stops = m_monitor->stopCount()] { monitor->start(adb, serial, stops); };
    m_view.core.keep(spawn(m_view.core.main, runBlocking(m_view.core.workers, start)));
}

Task<void> PhoneFingers::clear() {
    const AliveRef<PhoneFingers> self = m_view.core.weak(this);
    auto stopTouches = [monitor = m_monitor] { monitor->stop(); };
    co_await runBlocking(m_view.core.workers, stopTouches);
    PhoneFingers& fingers = self.lock();
    // Cleared after the stop, because touches handled while it was under way would have filled the
    // list again.
    fingers.m_phoneFingers.clear();
    fingers.m_pinchFinger.reset();
    fingers.publish();
}

void PhoneFingers::stopWatching() { m_monitor->stop(); }

void PhoneFingers::setPinchFinger(std::optional<Point> point) {
    // Published without turning, so the point must already be in picture coordinates.
    m_pinchFinger = point;
    publish();
}

void PhoneFingers::handle(const PhysicalTouch& touch) {
    // The panel keeps its natural orientation while the picture turns.
    const ScreenRotation rotation = m_view.core.displayRotation;
    // In a quarter turn, a lead at (0.2, 0.3) on the panel is notified at (0.3, 0.8).
    if (const auto lead = m_tracker.update(touch))
        if (const auto kind = pointerKind(lead->phase))
            m_view.physicalTouches.notify(PointerEvent{*kind, panelPointOnPicture(lead->point, rotation)});
    m_phoneFingers.clear();
    for (const Point& finger : m_tracker.otherFingers())
        m_phoneFingers.push_back(panelPointOnPicture(finger, rotation));
    publish();
}

void PhoneFingers::publish() {
    std::vector<Point> fingers = m_phoneFingers;
    if (m_pinchFinger)
        fingers.push_back(*m_pinchFinger);
    m_view.otherFingers = std::move(fingers);
}

}  // namespace mirovan
