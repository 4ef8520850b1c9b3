#include "device/android/USBVendorProbe.h"
#include "device/viewer/DeviceViewerModel.h"

namespace mirovan {

namespace {

constexpr const char* kNoAppleDevices = "This kind of device cannot be shown on this computer.";

}  // namespace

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
    cancel(m_waitingTask);
    state = State::searching();
    resetConnectionState();
    keep(spawn(m_services.main, returnToAndroid(weak(), false)));
}

void DeviceViewerModel::connectAndroid(const AndroidDevice& device) {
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
    keep(spawn(m_services.main, appleFlow(weak())));
}

void DeviceViewerModel::connectSimulator(const std::string&) { beginAppleEntry(); }

void DeviceViewerModel::connectMirroring() { beginAppleEntry(); }

void DeviceViewerModel::connectIPhone() { beginAppleEntry(); }

Task<void> DeviceViewerModel::appleFlow(WeakModel self) {
    DeviceViewerModel& model = self.lock();
    co_await model.restoreDemoPrep();
    co_await self.lock().tearDown();
    self.lock().state = State::failed(kNoAppleDevices);
}

}  // namespace mirovan
