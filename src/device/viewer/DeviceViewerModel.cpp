#include "device/viewer/DeviceViewerModel.h"

#include <stdexcept>

#include "device/android/PhysicalTouchMonitor.h"
#include "device/android/ScrcpySession.h"
#include "device/apple/AppleDevicePlatform.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/LatestFramePost.h"
#include "platform/core/Sleep.h"

namespace mirovan {

namespace {

constexpr Size kUnknownPhoneShape{9, 19.5};

}  // namespace

DeviceViewerModel& DeviceViewerModel::WeakModel::lock() const {
    if (m_alive.expired())
        throw CancelledError();
    return *m_model;
}

DeviceViewerModel::DeviceViewerModel(Services services)
    : m_services(std::move(services)),
      m_workers(4, "Mirovan.Device"),
      m_demo(m_services.main, m_workers, m_services.settings),
      m_shell(m_workers),
      m_apps(m_workers, m_demo, [this] { return activeTarget(); }),
      m_phoneStates(m_demo),
      m_input(m_shell, m_apps, [this] { return activeTarget(); }, [this](int32_t keyCode) { sendKeyCode(keyCode); }),
      m_lastDevice(m_services.settings),
      m_restarts(m_services.main) {
    if (!m_services.resolveADB)
        throw std::invalid_argument("The device viewer needs resolveADB.");
    videoSize = m_lastDevice.size().value_or(kUnknownPhoneShape);
    deviceModel = m_lastDevice.model();

    m_phoneFeed = std::make_shared<LivePhoneFeed>([this] { return !isShowingIPhone.get(); }, [this] {
        return PhoneFacts{deviceModel.get(), displayCutout.get(), displayRotation.get(), isShowingIPhone.get(),
                          videoSize.get()};
    });
    std::weak_ptr<int> alive = m_alive;
    m_framePost = LatestFramePost::make(m_services.main, [this, alive](VideoFrameRef frame, int64_t time) {
        if (!alive.expired())
            m_frameHub.publish(std::move(frame), time);
    });
    MainExecutor& main = m_services.main;
    m_apple = std::make_unique<AppleDevices>(
        *this, m_phoneFeed, m_services.apple ? *m_services.apple : AppleDevicePlatform::unavailable());
    m_touchMonitor = PhysicalTouchMonitor::make([this, alive, &main](const PhysicalTouch& touch) {
        main.post([this, alive, touch] {
            if (!alive.expired())
                handlePhysicalTouch(touch);
        });
    });
    keep(spawn(main, m_apple->refreshSimulators()));
}

DeviceViewerModel::~DeviceViewerModel() {
    // Nothing the model started may reach it from here on.
    m_alive.reset();
    m_touchMonitor->stop();
    // A task that never resumes again (its executor stopped running) can keep a session
    // alive; stopped, it reports no frame and no disconnection to the model's executor.
    for (const auto& made : m_sessionsMade)
        if (const auto session = made.lock())
            session->stop();
}

Task<void> DeviceViewerModel::pause(WeakModel self, Seconds duration) {
    try {
        co_await sleepFor(self.lock().m_services.main, duration);
    } catch (const CancelledError&) {
    }
    self.lock();
}

void DeviceViewerModel::keep(TaskHandle task) {
    std::erase_if(m_errands, [](const TaskHandle& errand) { return errand.isDone(); });
    m_errands.push_back(std::move(task));
}

void DeviceViewerModel::forget(std::optional<TaskHandle>& task) {
    if (task)
        keep(std::move(*task));
    task.reset();
}

void DeviceViewerModel::cancel(std::optional<TaskHandle>& task) {
    if (task)
        task->cancel();
    task.reset();
}

// Wishes.

void DeviceViewerModel::setWantsPhoneSound(bool on) {
    if (on == m_wantsPhoneSound)
        return;
    m_wantsPhoneSound = on;
    queueRestart();
}

// Input routing: the first source that exists takes a touch, whatever the state: the
// simulator's digitizer, iPhone Mirroring, else the Android session. A cabled iPhone
// takes nothing; its first touch-down says it is shown only.

void DeviceViewerModel::sendTouch(AndroidTouchAction action, double x, double y) {
    const Size size = videoSize;
    const bool hasSize = size.width > 0 && size.height > 0;
    if (hasSize && m_apple->simulatorSession()) {
        m_apple->sendTouch(action, {x / size.width, y / size.height}, m_pinchFinger);
        if (action == AndroidTouchAction::up && m_pinchFinger) {
            m_pinchFinger.reset();  // the pinch ends with its first finger
            publishOtherFingers();
        }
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
    if (m_session)
        m_session->sendTouch(action, false, x, y);
}

void DeviceViewerModel::sendScroll(double x, double y, double horizontal, double vertical) {
    if (m_session && !isMirroringIPhone.get())
        m_session->scroll(x, y, horizontal, vertical);
}

void DeviceViewerModel::sendKeyCode(int32_t keyCode) {
    if (m_session && state.get().isStreaming())
        m_session->pressKey(keyCode);
}

bool DeviceViewerModel::canSendKeys() const {
    return m_session && state.get().isStreaming() && !isMirroringIPhone.get();
}

void DeviceViewerModel::sendKey(int32_t keyCode, bool down) {
    if (canSendKeys())
        m_session->sendKey(keyCode, down);
}

void DeviceViewerModel::typeText(const std::string& text) {
    if (m_session && state.get().isStreaming())
        m_session->typeText(text);
}

void DeviceViewerModel::pasteText(const std::string& text) {
    if (m_session && state.get().isStreaming())
        m_session->paste(text);
}

void DeviceViewerModel::performCue(const CueAction& action) {
    if (const auto phone = activeTarget())
        keep(spawn(m_services.main, m_shell.runCue(action, *phone)));
}

Task<void> DeviceViewerModel::setAndroidAppearance(DeviceAppearance appearance) {
    if (const auto phone = activeTarget()) {
        Task<void> setting = m_shell.setAndroidAppearance(*phone, appearance);
        co_await std::move(setting);
    }
}

std::optional<AndroidTarget> DeviceViewerModel::activeTarget() const {
    if (!m_activeConnection)
        return std::nullopt;
    return AndroidTarget{m_activeConnection->adb, m_activeConnection->device.serial};
}

InputCapabilities DeviceViewerModel::inputCapabilities() const {
    const bool mirroring = m_apple->mirroring() != nullptr;
    return mirovan::inputCapabilities({.isStreaming = state.get().isStreaming(),
                                       .hasSimulatorSession = m_apple->hasSimulator(),
                                       .isMirroring = mirroring,
                                       .accessibilityTrusted = mirroring && m_apple->isTrustedForAccessibility(),
                                       .isShowingCabledIPhone = isShowingIPhone.get() && !mirroring,
                                       .hasAndroidSession = m_session != nullptr});
}

void DeviceViewerModel::pressKey(PhoneKey key) {
    if (!m_apple->pressKey(key))
        m_input.pressKey(key);
}

Task<std::optional<OpenedApp>> DeviceViewerModel::openApp(std::string query) {
    if (auto opening = m_apple->openApp(query))
        return std::move(*opening);
    return m_input.openApp(std::move(query));
}

Task<void> DeviceViewerModel::typeOnStage(std::string text) {
    if (auto typing = m_apple->typeText(text)) {
        co_await std::move(*typing);
        co_return;
    }
    typeText(text);
}

bool DeviceViewerModel::hasSimulatorSession() const { return m_apple->hasSimulator(); }

bool DeviceViewerModel::isMirroringAppRunning() const { return m_apple->isMirroringAppRunning(); }

Task<void> DeviceViewerModel::setBatteryState(PhoneStates states) {
    if (!m_apple->hasSimulator())
        return m_phoneStates.setPhoneStates(states);
    return applySimulatorStatusBar(states);
}

Task<void> DeviceViewerModel::applySimulatorStatusBar(PhoneStates states) {
    if (phoneStates().get() == states)
        co_return;
    phoneStates() = states;
    co_await m_apple->settings().applyStatusBar();
}

}  // namespace mirovan
