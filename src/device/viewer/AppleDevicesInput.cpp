#include "device/viewer/AppleDevices.h"

#include "device/viewer/DeviceViewerModel.h"
#include "model/phone/AppMatching.h"
#include "platform/core/Sleep.h"

// Touches, system keys and opening apps on the Simulator and on iPhone Mirroring. A
// cabled iPhone is shown only: its first touch-down explains that, nothing reaches it.

namespace mirovan {

namespace {

constexpr uint64_t kReturnUsage = 40;
constexpr uint64_t kDeleteUsage = 42;
constexpr uint16_t kReturnKeyCode = 36;
constexpr Seconds kSearchWait{0.6};

struct MirroringKey {
    uint16_t code;
    uint64_t flags;
};

std::optional<MirroringKey> mirroringKey(PhoneKey key) {
    switch (key) {
    case PhoneKey::home:
        return MirroringKey{18, commandKeyFlag};  // Command-1
    case PhoneKey::recents:
        return MirroringKey{19, commandKeyFlag};  // Command-2
    case PhoneKey::spotlight:
        return MirroringKey{20, commandKeyFlag};  // Command-3
    case PhoneKey::enter:
        return MirroringKey{kReturnKeyCode, 0};
    case PhoneKey::delete_:
        return MirroringKey{51, 0};
    case PhoneKey::back:
        break;
    }
    return std::nullopt;
}

SimulatorDigitizer::EventType digitizerEvent(AndroidTouchAction action) {
    switch (action) {
    case AndroidTouchAction::down:
        return SimulatorDigitizer::EventType::down;
    case AndroidTouchAction::up:
        return SimulatorDigitizer::EventType::up;
    case AndroidTouchAction::move:
        break;
    }
    return SimulatorDigitizer::EventType::move;
}

// The session is held for the whole press, so a teardown meanwhile cannot free it.
Task<void> pressHomeOn(std::shared_ptr<SimulatorSession> session, int times) { co_await session->pressHome(times); }

Task<void> strikeOn(std::shared_ptr<SimulatorSession> session, HIDKeyStroke stroke) {
    co_await session->pressKey(stroke);
}

Task<void> typeOn(std::shared_ptr<SimulatorSession> session, std::string text) {
    co_await session->typeText(std::move(text));
}

Task<void> postTo(std::shared_ptr<MirroringCapture> mirroring, std::string text) {
    mirroring->typeText(text);
    co_return;
}

}  // namespace

bool AppleDevices::sendTouch(AndroidTouchAction action, Point point, std::optional<Point> pinchFinger) {
    if (m_session) {
        m_session->digitizer().sendTouch(digitizerEvent(action), point, pinchFinger);
        return true;
    }
    if (m_mirroring) {
        m_mirroring->sendPointer(action, point.x, point.y);
        return true;
    }
    return false;
}

bool AppleDevices::pressKey(PhoneKey key) {
    if (m_session) {
        switch (key) {
        case PhoneKey::home:
        case PhoneKey::recents:
            keep(spawn(m_model.mainExecutor(), pressHomeOn(m_session, key == PhoneKey::home ? 1 : 2)));
            break;
        case PhoneKey::enter:
        case PhoneKey::delete_:
            keep(spawn(m_model.mainExecutor(),
                       strikeOn(m_session, {key == PhoneKey::enter ? kReturnUsage : kDeleteUsage, {}})));
            break;
        case PhoneKey::back:
        case PhoneKey::spotlight:
            break;
        }
        return true;
    }
    if (m_mirroring) {
        if (const auto press = mirroringKey(key))
            m_mirroring->pressKey(press->code, press->flags);
        return true;
    }
    return false;
}

void AppleDevices::pressReturn() {
    if (m_session)
        keep(spawn(m_model.mainExecutor(), strikeOn(m_session, {kReturnUsage, {}})));
    else if (m_mirroring)
        m_mirroring->pressKey(kReturnKeyCode, 0);
    else if (const auto code = androidKeyCode(PhoneKey::enter))
        m_model.sendKeyCode(*code);
}

std::optional<Task<void>> AppleDevices::typeText(std::string text) {
    if (m_session)
        return typeOn(m_session, std::move(text));
    if (m_mirroring)
        return postTo(m_mirroring, std::move(text));
    return std::nullopt;
}

std::optional<Task<std::optional<OpenedApp>>> AppleDevices::openApp(std::string query) {
    if (m_session)
        return openSimulatorApp(m_alive, std::move(query));
    if (m_mirroring)
        return searchMirroring(m_alive, std::move(query));
    return std::nullopt;
}

Task<std::optional<OpenedApp>> AppleDevices::openSimulatorApp(std::weak_ptr<AppleDevices*> self, std::string query) {
    const std::string udid = lock(self).m_session->simulator().id;
    SimctlArguments list{"simctl", "listapps", udid};
    const auto answer = co_await lock(self).m_simctl->run(std::move(list));
    // The simulator's own apps can be opened too, though only the user's are offered.
    const std::vector<SimulatorApp> apps = SimulatorApp::parseList(answer.value_or(""), {"User", "System"});
    std::vector<AppCandidate> candidates;
    for (const auto& app : apps)
        candidates.push_back({app.id, app.name});
    const auto match = matchApps(query, candidates);
    if (!match)
        co_return std::nullopt;
    co_await lock(self).m_apps->launchApp(*match);
    lock(self).m_apps->selectApp(*match);
    for (const auto& app : apps)
        if (app.id == *match)
            co_return OpenedApp{app.id, app.name};
    co_return OpenedApp{*match, *match};
}

// Opens the phone's search, types the query and confirms it; whether an app opened is
// not known, so the query itself is the answer.
Task<std::optional<OpenedApp>> AppleDevices::searchMirroring(std::weak_ptr<AppleDevices*> self, std::string query) {
    MainExecutor& main = lock(self).m_model.mainExecutor();
    lock(self).pressKey(PhoneKey::spotlight);
    co_await sleepThroughCancel(main, kSearchWait);
    co_await lock(self).m_model.typeOnStage(query);
    co_await sleepThroughCancel(main, kSearchWait);
    lock(self).pressReturn();
    co_return OpenedApp{query, query};
}

}  // namespace mirovan
