#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "device/viewer/DeviceViewerCore.h"
#include "model/phone/AndroidDevice.h"

namespace mirovan {

// Waiting for a phone: while the viewer waits, looks at the devices every two seconds
// and connects as soon as a usable phone shows up.
class DeviceWaiting {
public:
    struct View {
        DeviceViewerCore& core;
        const Published<std::vector<AndroidDevice>>& devices;
        // Lists the devices again (into `devices`).
        std::function<Task<void>()> refreshDevices;
        std::function<void()> startConnection;
    };

    explicit DeviceWaiting(View view) : m_view(std::move(view)) {}

    // Starts waiting anew.
    void start();
    void stop() { DeviceViewerCore::cancel(m_task); }

private:
    static Task<void> pollForDevice(AliveRef<DeviceWaiting> self);
    bool isWaiting() const { return m_view.core.state.get().kind() == DeviceViewerState::Kind::waiting; }

    View m_view;
    std::optional<TaskHandle> m_task;
};

}  // namespace mirovan
