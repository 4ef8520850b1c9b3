/*
 * Builds the viewer's parts around one DeviceViewerCore and routes input, wishes and phone states
 * to the source on the stage. The core refers to the model's published values, and the parts reach
 * the model and one another through references and callbacks. Input that an Apple source does not
 * take goes to the Android session in m_core. restoreDevice() leaves a phone in a fixed order: the
 * attempt is cancelled, the demo preparation restored, then tearDown() clears fingers, Apple
 * sources, held keys and the session.
 */
#include "device/viewer/DeviceViewerModel.h"

#include <cstdlib>
#include <stdexcept>

#include "device/android/ScrcpySession.h"
#include "device/apple/AppleDevicePlatform.h"
#include "device/viewer/AppleDevices.h"
#include "platform/qt/StandardFolders.h"

namespace mirovan {

namespace {

// Used until a phone's size has been remembered; it is positive, so that touch positions can be
// divided by it.
constexpr Size kUnknownPhoneShape{9, 19.5};

// HOME can be unset, and a null pointer must not be turned into a string. The data folder stays
// empty when it cannot be had.
ScrcpyServerPlaces standardServerPlaces() {
    const char* home = std::getenv("HOME");
    std::filesystem::path dataFolder;
    try {
        dataFolder = StandardFolders::applicationSupport();
    } catch (const std::filesystem::filesystem_error&) {
        // Nothing can be kept there; a chosen file then fails to be copied and says so.
    }
    return ScrcpyServerPlaces::standard(home ? home : "", dataFolder);
}

}  // namespace

// The callbacks given to the parts look up members when they are called, not now. Some of those
// members come later, m_apple even in the body, so no part may call them while it is being
// constructed.
DeviceViewerModel::DeviceViewerModel(Services services)
    : m_services(std::move(services)),
      m_workers(4, "Mirovan.Device"),
      m_demo(m_services.main, m_workers, m_services.settings),
      m_shell(m_workers),
      m_apps(m_workers, m_demo, [this] { return activeTarget(); }),
      m_phoneStates(m_demo),
      m_input(
          m_shell, m_apps, [this] { return activeTarget(); }, [this](int32_t keyCode) { sendKeyCode(keyCode); }),
      m_lastDevice(m_services.settings),
      m_core({.main = m_services.main,
              .workers = m_workers,
              .settings = m_services.settings,
              .analytics = m_services.analytics,
              .alive = m_alive,
              .state = state,
              .videoSize = videoSize,
              .displayRotation = displayRotation,
              .phoneFeed = std::make_shared<LivePhoneFeed>([this] { return !isShowingIPhone.get(); },
                                                           [this] {
                                                               // The facts are read when asked for, so they match
                                                               // what is shown at that time.
                                                               return PhoneFacts{deviceModel.get(), displayCutout.get(),
                                                                                 displayRotation.get(),
                                                                                 isShowingIPhone.get(),
                                                                                 videoSize.get()};
                                                           }),
              .serverPlaces = m_services.serverPlaces ? *m_services.serverPlaces : standardServerPlaces()}),
      m_restarts(m_core),
      m_fingers({.core = m_core, .otherFingers = otherFingers, .physicalTouches = physicalTouches}),
      m_upkeep({.core = m_core,
                .restarts = m_restarts,
                .frameHub = m_core.frameHub(),
                .heldFrame = heldFrame,
                .androidAppearance = androidAppearance,
                .endConnectionAttempt = [this] { m_connector.release(); }}),
      m_waiting({.core = m_core,
                 .devices = devices,
                 .refreshDevices = [this] { return refreshDevices(); },
                 .startConnection = [this] { startConnection(); }}),
      m_connector({.core = m_core,
                   .resolveADB = m_services.resolveADB,
                   .usbDevices = m_services.usbDevices,
                   .demo = m_demo,
                   .lastDevice = m_lastDevice,
                   .upkeep = m_upkeep,
                   .waiting = m_waiting,
                   .fingers = m_fingers,
                   .serverFile = m_serverFile,
                   .devices = devices,
                   .pluggedBrand = pluggedBrand,
                   .deviceModel = deviceModel,
                   .displayCutout = displayCutout,
                   .connectedSerial = connectedSerial,
                   .androidAppearance = androidAppearance}),
      m_discovery({.core = m_core,
                   .resolveADB = m_services.resolveADB,
                   .usbDevices = m_services.usbDevices,
                   .devices = devices,
                   .pluggedBrand = pluggedBrand,
                   .iPhoneName = iPhoneName,
                   .findCabledIPhoneName = [this] { return m_apple->findCabledIPhoneName(); },
                   .refreshSimulators = [this] { return m_apple->refreshSimulators(); }}),
      m_appRouting({.android = m_apps,
                    .hasSimulator = [this] { return m_apple->hasSimulator(); },
                    .simulator = [this]() -> SimulatorAppControl& { return m_apple->apps(); }}) {
    // An empty function would only fail later, at the first device read, so it is refused here.
    if (!m_services.resolveADB)
        throw std::invalid_argument("The device viewer needs resolveADB.");
    videoSize = m_lastDevice.size().value_or(kUnknownPhoneShape);
    deviceModel = m_lastDevice.model();

    // The core skips a report whose handler is not set, so both are filled before a session can
    // start.
    m_core.onScreenSizeChanged = [this](AndroidScreenSize size) { m_upkeep.handleScreenSizeChange(size); };
    m_core.onDisconnected = [this](std::weak_ptr<ScrcpySession> session, std::exception_ptr error) {
        m_upkeep.handleDisconnect(session, error);
    };
    m_apple = std::make_unique<AppleDevices>(*this, m_core.phoneFeed(),
                                             m_services.apple ? *m_services.apple : AppleDevicePlatform::unavailable());
    keep(spawn(m_services.main, m_apple->refreshSimulators()));
    keep(spawn(m_services.main, m_serverFile.refresh()));
}

void DeviceViewerModel::chooseServerFile(std::filesystem::path file) {
    keep(spawn(m_services.main, useChosenServerFile(weak(), std::move(file))));
}

// Connects again only when choose() gives true; otherwise the stage stays as it is.
Task<void> DeviceViewerModel::useChosenServerFile(WeakModel self, std::filesystem::path file) {
    Task<bool> choosing = self.lock().m_serverFile.choose(std::move(file));
    if (co_await std::move(choosing))
        self.lock().retryConnection();
}

DeviceViewerModel::~DeviceViewerModel() {
    // Nothing the model started may reach it from here on.
    m_alive.reset();
    m_fingers.stopWatching();
    // With m_alive already reset, reports that these sessions still post are dropped by the checks
    // in the core.
    m_core.stopEverySession();
}

// Leaving the phone.

Task<void> DeviceViewerModel::tearDown() {
    // The model may be gone after an await, so from then on its members are reached through self.
    const WeakModel self = weak();
    // The phone's own fingers first, so that none is drawn over what comes next.
    Task<void> clearing = m_fingers.clear();
    co_await std::move(clearing);
    co_await self.lock().m_apple->tearDown();
    DeviceViewerModel& model = self.lock();
    model.isMirroringIPhone = false;
    model.isShowingIPhone = false;
    // No button stays down on the phone once its session is gone.
    for (const int32_t keyCode : std::exchange(model.m_heldKeys, {}))
        if (model.m_core.session)
            model.m_core.session->sendKey(keyCode, false);
    // The slot is emptied before the await, so input arriving while the session stops finds none.
    // The held keys are let go before this, as that needs a session still running.
    Task<void> stopping = model.m_core.stopSession(std::exchange(model.m_core.session, nullptr));
    co_await std::move(stopping);
}

Task<void> DeviceViewerModel::restoreDemoPrep() {
    const WeakModel self = weak();
    m_upkeep.reset();
    Task<void> restoring = m_demo.restore();
    co_await std::move(restoring);
    DeviceViewerModel& model = self.lock();
    model.m_apps.clear();
    model.m_phoneStates.reset();
    // connectAndroid() compares this serial, so clearing it lets the same phone be connected
    // again.
    model.connectedSerial = std::nullopt;
}

Task<void> DeviceViewerModel::restoreDevice() {
    const WeakModel self = weak();
    // Cancelled first, so that no attempt puts a phone on the stage while the device is being
    // restored.
    m_connector.cancel();
    co_await restoreDemoPrep();
    co_await self.lock().tearDown();
}

// Wishes.

void DeviceViewerModel::setWantsPhoneSound(bool on) {
    if (on == m_core.wantsPhoneSound)
        return;
    // makeSession() reads the flag when a session is made, so it must be set before the restart is
    // queued.
    m_core.wantsPhoneSound = on;
    m_restarts.queue();
}

// Input routing: the first source that exists takes a touch, whatever the state: the
// simulator's digitizer, iPhone Mirroring, else the Android session. A cabled iPhone
// takes nothing; its first touch-down says it is shown only.

void DeviceViewerModel::sendTouch(AndroidTouchAction action, double x, double y) {
    // x and y come in video pixels. The Apple half gets fractions of the size, so 540 on a width
    // of 1080 becomes 0.5, while the Android session gets the pixels as they are.
    const Size size = videoSize;
    // Keeps the divisions below from running on a zero size.
    const bool hasSize = size.width > 0 && size.height > 0;
    if (hasSize && m_apple->simulatorSession()) {
        m_apple->sendTouch(action, {x / size.width, y / size.height}, m_fingers.pinchFinger());
        if (action == AndroidTouchAction::up && m_fingers.pinchFinger())
            m_fingers.setPinchFinger(std::nullopt);  // the pinch ends with its first finger
        return;
    }
    if (isShowingIPhone.get() || m_apple->mirroring()) {
        if (!m_apple->mirroring()) {
            if (action == AndroidTouchAction::down && !m_apple->hasShownViewOnlyNotice())
                m_apple->showViewOnlyNotice(true);
            return;
        }
        if (hasSize) {
            m_apple->sendTouch(action, {x / size.width, y / size.height}, std::nullopt);
            return;
        }
    }
    if (m_core.session)
        m_core.session->sendTouch(action, false, x, y);
}

bool DeviceViewerModel::supportsPinch() const {
    if (m_apple->hasSimulator())
        return true;
    // An Android session can still be held while an iPhone is shown, so the session alone is not
    // enough.
    return m_core.session && !m_apple->mirroring() && !isShowingIPhone.get();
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
        // Nothing is sent yet: sendTouch() passes this finger on with the first finger's next
        // touch.
        m_fingers.setPinchFinger(point);
    } else {
        // supportsPinch() was true without a simulator, so the session is not null here. The true
        // marks the second finger, and its lift also clears the stored position.
        m_core.session->sendTouch(action, true, x, y);
        m_fingers.setPinchFinger(action == AndroidTouchAction::up ? std::nullopt : std::optional(point));
    }
}

void DeviceViewerModel::sendScroll(double x, double y, double horizontal, double vertical) {
    if (m_core.session && !isMirroringIPhone.get())
        m_core.session->scroll(x, y, horizontal, vertical);
}

void DeviceViewerModel::sendKeyCode(int32_t keyCode) {
    if (m_core.session && state.get().isStreaming())
        m_core.session->pressKey(keyCode);
}

bool DeviceViewerModel::canSendKeys() const {
    return m_core.session && state.get().isStreaming() && !isMirroringIPhone.get();
}

// Pressed keys are remembered in m_heldKeys: if key 5 goes down while streaming and the streaming
// state then ends, its release still finds 5 in the set and is sent. Keys still held when the
// phone is left are released by tearDown().
void DeviceViewerModel::sendKey(int32_t keyCode, bool down) {
    if (down) {
        if (!canSendKeys())
            return;
        m_heldKeys.insert(keyCode);
        m_core.session->sendKey(keyCode, true);
        return;
    }
    // A button let go after the tiles went grey must still come up on the phone.
    const bool wasHeld = m_heldKeys.erase(keyCode) > 0;
    // A release without a remembered press is sent only while keys are allowed.
    if (m_core.session && (wasHeld || canSendKeys()))
        m_core.session->sendKey(keyCode, false);
}
void DeviceViewerModel::typeText(const std::string& text) {
    if (m_core.session && state.get().isStreaming())
        m_core.session->typeText(text);
}

void DeviceViewerModel::pasteText(const std::string& text) {
    if (m_core.session && state.get().isStreaming())
        m_core.session->paste(text);
}

void DeviceViewerModel::performCue(const CueAction& action) {
    // The cue is started and kept, not awaited; without an active connection it is dropped.
    if (const auto phone = activeTarget())
        keep(spawn(m_services.main, m_shell.runCue(action, *phone)));
}

Task<void> DeviceViewerModel::setAndroidAppearance(DeviceAppearance appearance) {
    if (const auto phone = activeTarget()) {
        Task<void> setting = m_shell.setAndroidAppearance(*phone, appearance);
        co_await std::move(setting);
    }
}

// Goes by activeConnection and not by the session, which exists before the phone streams.
std::optional<AndroidTarget> DeviceViewerModel::activeTarget() const {
    const auto& connection = m_core.activeConnection;
    if (!connection)
        return std::nullopt;
    return AndroidTarget{connection->adb, connection->device.serial};
}

InputCapabilities DeviceViewerModel::inputCapabilities() const {
    const bool mirroring = m_apple->mirroring() != nullptr;
    // Accessibility trust is asked about only while mirroring, because && stops at the first
    // false. The mirovan:: prefix is needed, as this method's name hides the free function's.
    return mirovan::inputCapabilities({.isStreaming = state.get().isStreaming(),
                                       .hasSimulatorSession = m_apple->hasSimulator(),
                                       .isMirroring = mirroring,
                                       .accessibilityTrusted = mirroring && m_apple->isTrustedForAccessibility(),
                                       .isShowingCabledIPhone = isShowingIPhone.get() && !mirroring,
                                       .hasAndroidSession = m_core.session != nullptr});
}

// The Apple half answers false when it did not take the key, which then goes to m_input.
void DeviceViewerModel::pressKey(PhoneKey key) {
    if (!m_apple->pressKey(key))
        m_input.pressKey(key);
}

Task<std::optional<OpenedApp>> DeviceViewerModel::openApp(std::string query) {
    // No task means that the Apple half does not take the request, so query is moved away only
    // after that answer.
    if (auto opening = m_apple->openApp(query))
        return std::move(*opening);
    return m_input.openApp(std::move(query));
}

// The Apple half is asked first, as in openApp(). Otherwise typeText() sends the text to the
// Android session, and drops it unless the state is streaming.
Task<void> DeviceViewerModel::typeOnStage(std::string text) {
    if (auto typing = m_apple->typeText(text)) {
        co_await std::move(*typing);
        co_return;
    }
    typeText(text);
}

bool DeviceViewerModel::hasSimulatorSession() const { return m_apple->hasSimulator(); }

bool DeviceViewerModel::isMirroringAppRunning() const { return m_apple->isMirroringAppRunning(); }

Task<bool> DeviceViewerModel::sendPush(std::string title, std::string body) {
    return m_apple->apps().sendPush(std::move(title), std::move(body));
}

Task<void> DeviceViewerModel::setSimulatorLocation(SimulatorCity city) { return m_apple->settings().setLocation(city); }

Task<void> DeviceViewerModel::setBatteryState(PhoneStates states) {
    if (!m_apple->hasSimulator())
        return m_phoneStates.setPhoneStates(states);
    return applySimulatorStatusBar(states);
}

Task<void> DeviceViewerModel::applySimulatorStatusBar(PhoneStates states) {
    // Equal states send nothing to the simulator.
    if (phoneStates().get() == states)
        co_return;
    // applyStatusBar() is given no states, so they are stored before it is called.
    phoneStates() = states;
    co_await m_apple->settings().applyStatusBar();
}

}  // namespace mirovan
