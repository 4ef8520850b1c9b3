/*
 * Refreshes the device lists and decides what comes on the stage next: an Android phone, a
 * simulator or an iPhone. The ways back to Android set the searching state at once and leave the
 * slow part to returnToAndroid(), which tears down the stage before it calls startConnection(), as
 * that does nothing while a session is held. The Apple entries first end Android's waiting and
 * connecting.
 */
#include "device/android/USBVendorProbe.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"

namespace mirovan {

// The lists are read in order: adb's devices (kept as they were when adb cannot be
// asked), the brand of a phone on USB, a cabled iPhone, the simulators.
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
    // An empty list is an answer and replaces the old one; only a failed read leaves it.
    if (listed)
        self.lock().devices = std::move(*listed);
    const std::filesystem::path usbDevices = self.lock().m_services.usbDevices;
    auto probe = [usbDevices] { return detectPluggedInBrand(usbDevices); };
    const auto brand = co_await runBlocking(m_workers, probe);
    self.lock().pluggedBrand = brand;
    auto name = co_await self.lock().m_apple->findCabledIPhoneName();
    self.lock().iPhoneName = std::move(name);
    co_await self.lock().m_apple->refreshSimulators();
}

void DeviceViewerModel::startConnection() {
    // A held source or a cabled iPhone still being looked for keeps the stage.
    if (m_connectionTask || m_session || m_apple->hasCabledIPhone() || m_apple->iPhoneRequest())
        return;
    m_connectionTask = spawn(m_services.main, runAndroidConnection(weak()));
}

// Repeats the kind of source that is on the stage, simulator before iPhone before Android, and
// leaves a running Android attempt alone.
void DeviceViewerModel::retryConnection() {
    if (const SimulatorSession* simulator = m_apple->simulatorSession()) {
        connectSimulator(simulator->simulator());
        return;
    }
    // Also iPhone Mirroring, which shows an iPhone too.
    if (isShowingIPhone.get() || m_apple->iPhoneRequest()) {
        connectIPhone();
        return;
    }
    if (m_connectionTask)
        return;
    m_apple->cancelFlow();
    cancel(m_waitingTask);
    state = State::searching();
    resetConnectionState();
    keep(spawn(m_services.main, returnToAndroid(weak(), false)));
}

void DeviceViewerModel::connectAndroid(const AndroidDevice& device) {
    cancel(m_waitingTask);
    // The next attempt picks its phone with the help of this serial, so it is stored before one
    // can start.
    m_lastDevice.setSerial(device.serial);
    if (connectedSerial.get() == device.serial && state.get().kind() != State::Kind::failed &&
        !isShowingIPhone.get() && !m_apple->iPhoneRequest())
        return;  // already on the stage, or being connected
    // Left in place, the request would make startConnection() return without connecting.
    m_apple->clearIPhoneRequest();
    m_apple->cancelFlow();
    cancel(m_connectionTask);
    state = State::searching();
    keep(spawn(m_services.main, returnToAndroid(weak(), true)));
}

void DeviceViewerModel::leaveForAndroid() {
    cancel(m_connectionTask);
    state = State::searching();
    keep(spawn(m_services.main, returnToAndroid(weak(), false)));
}

// With restoresFirst the demo preparation of the phone being left is undone before its session
// stops; the other callers go straight to the teardown.
Task<void> DeviceViewerModel::returnToAndroid(WeakModel self, bool restoresFirst) {
    if (restoresFirst)
        co_await self.lock().restoreDemoPrep();
    co_await self.lock().tearDown();
    self.lock().startConnection();
}

// Ends both Android tasks, so that neither brings a phone to the stage after an Apple device was
// chosen. The Android session itself is not stopped here.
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
