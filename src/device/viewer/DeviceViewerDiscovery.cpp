#include "device/android/USBVendorProbe.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"

namespace mirovan {

// Screen-capture devices, the cabled iPhone probe and the Simulator list belong to the
// Apple device kinds, which this system has none of; only adb and USB are asked.
Task<void> DeviceViewerModel::refreshDevices() {
    const WeakModel self = weak();
    std::optional<std::vector<AndroidDevice>> listed;
    auto resolveADB = m_services.resolveADB;
    auto list = [resolveADB]() -> std::optional<std::vector<AndroidDevice>> {
        try {
            return resolveADB().devices();
        } catch (const std::exception&) {
            return std::nullopt;  // the previous list stays
        }
    };
    listed = co_await runBlocking(m_workers, list);
    if (listed)
        self.lock().devices = std::move(*listed);
    const std::filesystem::path usbDevices = self.lock().m_services.usbDevices;
    auto probe = [usbDevices] { return detectPluggedInBrand(usbDevices); };
    const auto brand = co_await runBlocking(m_workers, probe);
    self.lock().pluggedBrand = brand;
}

void DeviceViewerModel::startConnection() {
    if (m_connectionTask || m_session)
        return;
    m_connectionTask = spawn(m_services.main, runAndroidConnection(weak()));
}

void DeviceViewerModel::retryConnection() {
    if (m_connectionTask)
        return;
    m_apple->cancelFlow();
    cancel(m_waitingTask);
    state = State::searching();
    resetConnectionState();
    keep(spawn(m_services.main, returnToAndroid(weak(), false)));
}

void DeviceViewerModel::connectAndroid(const AndroidDevice& device) {
    m_apple->cancelFlow();
    cancel(m_waitingTask);
    m_lastDevice.setSerial(device.serial);
    if (connectedSerial.get() == device.serial && state.get().kind() != State::Kind::failed && !isShowingIPhone.get())
        return;
    cancel(m_connectionTask);
    state = State::searching();
    keep(spawn(m_services.main, returnToAndroid(weak(), true)));
}

Task<void> DeviceViewerModel::returnToAndroid(WeakModel self, bool restoresFirst) {
    if (restoresFirst)
        co_await self.lock().restoreDemoPrep();
    co_await self.lock().tearDown();
    self.lock().startConnection();
}

void DeviceViewerModel::beginAppleEntry() {
    cancel(m_waitingTask);
    cancel(m_connectionTask);
    state = State::searching();
}

void DeviceViewerModel::connectSimulator(const SimulatorDevice& device) {
    beginAppleEntry();
    m_apple->connectSimulator(device);
}

void DeviceViewerModel::connectMirroring() {
    beginAppleEntry();
    m_apple->connectMirroring();
}

void DeviceViewerModel::connectIPhone() {
    beginAppleEntry();
    m_apple->connectIPhone();
}

}  // namespace mirovan
