#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"

// Choosing what goes on the stage: an Android phone (again), a simulator, iPhone
// Mirroring or a cabled iPhone; each choice first ends what is shown.

namespace mirovan {

void DeviceViewerModel::startConnection() {
    // A held source or a cabled iPhone still being looked for keeps the stage.
    if (m_connector.isRunning() || m_core.session || m_apple->hasCabledIPhone() || m_apple->iPhoneRequest())
        return;
    m_connector.start();
}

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
    if (m_connector.isRunning())
        return;
    m_apple->cancelFlow();
    m_waiting.stop();
    state = State::searching();
    m_upkeep.reset();
    keep(spawn(m_services.main, returnToAndroid(weak(), false)));
}

void DeviceViewerModel::connectAndroid(const AndroidDevice& device) {
    m_waiting.stop();
    m_lastDevice.setSerial(device.serial);
    if (connectedSerial.get() == device.serial && state.get().kind() != State::Kind::failed &&
        !isShowingIPhone.get() && !m_apple->iPhoneRequest())
        return;  // already on the stage, or being connected
    m_apple->clearIPhoneRequest();
    m_apple->cancelFlow();
    m_connector.cancel();
    state = State::searching();
    keep(spawn(m_services.main, returnToAndroid(weak(), true)));
}

void DeviceViewerModel::leaveForAndroid() {
    m_connector.cancel();
    state = State::searching();
    keep(spawn(m_services.main, returnToAndroid(weak(), false)));
}

Task<void> DeviceViewerModel::returnToAndroid(WeakModel self, bool restoresFirst) {
    if (restoresFirst)
        co_await self.lock().restoreDemoPrep();
    co_await self.lock().tearDown();
    self.lock().startConnection();
}

void DeviceViewerModel::beginAppleEntry() {
    m_waiting.stop();
    m_connector.cancel();
    state = State::searching();
}

void DeviceViewerModel::connectSimulator(const SimulatorDevice& device) {
    beginAppleEntry();
    m_apple->connectSimulator(device);
}

void DeviceViewerModel::connectMirroring() {
    // A kind this computer cannot show never takes the stage from the phone it shows.
    if (!m_apple->isMirroringAvailable())
        return;
    beginAppleEntry();
    m_apple->connectMirroring();
}

void DeviceViewerModel::connectIPhone() {
    beginAppleEntry();
    m_apple->connectIPhone();
}

}  // namespace mirovan
