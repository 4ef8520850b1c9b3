#include "device/viewer/DeviceWaiting.h"

namespace mirovan {

namespace {

constexpr Seconds kDevicePollPeriod{2};

}  // namespace

void DeviceWaiting::start() {
    DeviceViewerCore::cancel(m_task);
    m_task = spawn(m_view.core.main, pollForDevice(m_view.core.weak(this)));
}

Task<void> DeviceWaiting::pollForDevice(AliveRef<DeviceWaiting> self) {
    while (true) {
        co_await cancellationPoint();
        DeviceViewerCore& core = self.lock().m_view.core;
        co_await DeviceViewerCore::pause(core.alive(), core.main, kDevicePollPeriod);
        if (!self.lock().isWaiting())
            co_return;
        Task<void> refreshing = self.lock().m_view.refreshDevices();
        co_await std::move(refreshing);
        co_await cancellationPoint();
        DeviceWaiting& waiting = self.lock();
        if (!waiting.isWaiting())
            co_return;
        for (const auto& device : waiting.m_view.devices.get())
            if (device.state == AndroidDevice::State::device && !device.isTV) {
                waiting.m_view.startConnection();
                co_return;
            }
    }
}

}  // namespace mirovan
