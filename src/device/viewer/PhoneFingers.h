#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "device/viewer/DeviceViewerCore.h"
#include "model/phone/FingerTracker.h"
#include "model/stage/PointerEvent.h"

namespace mirovan {

class PhysicalTouchMonitor;

// The fingers the stage draws besides the pointer: those on the phone's own screen
// (the leading one also arrives as pointer events) and the second finger of a pinch.
class PhoneFingers {
public:
    struct View {
        DeviceViewerCore& core;
        // Extra fingers to draw (0…1 of the picture).
        Published<std::vector<Point>>& otherFingers;
        // The leading real finger, as pointer events on the picture.
        Signal<PointerEvent>& physicalTouches;
    };

    explicit PhoneFingers(View view);

    // Follows the fingers on `connection`'s phone.
    void watch(const AndroidConnection& connection);
    // Stops following them and draws none.
    Task<void> clear();
    // Stops following them at once, as the viewer goes.
    void stopWatching();

    const std::optional<Point>& pinchFinger() const { return m_pinchFinger; }
    // A second finger at `point` (0…1 of the picture), or none.
    void setPinchFinger(std::optional<Point> point);

private:
    void handle(const PhysicalTouch& touch);
    void publish();

    View m_view;
    std::shared_ptr<PhysicalTouchMonitor> m_monitor;
    FingerTracker m_tracker;
    std::vector<Point> m_phoneFingers;
    std::optional<Point> m_pinchFinger;
};

}  // namespace mirovan
