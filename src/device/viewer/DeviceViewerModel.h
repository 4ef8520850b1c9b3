#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/android/ADBClient.h"
#include "device/android/ScrcpyControlClient.h"
#include "device/apple/SimulatorDevice.h"
#include "device/viewer/AndroidAppControl.h"
#include "device/viewer/AndroidConnection.h"
#include "device/viewer/AndroidConnector.h"
#include "device/viewer/AndroidShellActions.h"
#include "device/viewer/AppRouting.h"
#include "device/viewer/ConnectionUpkeep.h"
#include "device/viewer/DeviceDiscovery.h"
#include "device/viewer/DeviceViewerCore.h"
#include "device/viewer/DeviceViewerState.h"
#include "device/viewer/DeviceWaiting.h"
#include "device/viewer/LastDeviceStore.h"
#include "device/viewer/LivePhoneFeed.h"
#include "device/viewer/PhoneDemoPreparation.h"
#include "device/viewer/PhoneFingers.h"
#include "device/viewer/PhoneInputActions.h"
#include "device/viewer/PhoneStatesControl.h"
#include "device/viewer/ScrcpyServerChoice.h"
#include "device/viewer/SessionRestarts.h"
#include "model/look/LookEnums.h"
#include "model/phone/AndroidDevice.h"
#include "model/phone/AppLanguage.h"
#include "model/phone/Cue.h"
#include "model/phone/DeviceAppearance.h"
#include "model/phone/DisplayCutout.h"
#include "model/phone/PhoneSettings.h"
#include "model/phone/PhoneTweaks.h"
#include "model/phone/ScreenProfile.h"
#include "model/phone/ScreenRotation.h"
#include "model/phone/SimulatorCommands.h"
#include "model/stage/PointerEvent.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "platform/core/ThreadPool.h"
#include "video/VideoFrame.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

class AnalyticsService;
class AppleDevices;
struct AppleDevicePlatform;
class SettingsStore;

// The one owner of the phone on the stage: finds devices, connects exactly one, keeps the
// connection alive through sleep, turns and restarts, and carries every touch, key and
// text to it. Lives on the main thread for the whole process; published properties
// notify on each real change. Blocking adb and session calls run on its own workers and
// are awaited; every change of the model happens on the main thread. Its tasks hold it
// weakly and end quietly once it is gone.
class DeviceViewerModel {
public:
    using State = DeviceViewerState;

    struct Services {
        MainExecutor& main;
        SettingsStore& settings;
        AnalyticsService& analytics;
        // The adb server every adb command goes to; blocks, throws ADBClientError.
        std::function<ADBClient()> resolveADB;
        // Where attached USB devices are listed.
        std::filesystem::path usbDevices = "/sys/bus/usb/devices";
        // The desktop's facilities for the Apple device kinds; null: this system's
        // stand-ins, which report every such kind unavailable.
        std::shared_ptr<AppleDevicePlatform> apple = nullptr;
        // Where the scrcpy server file is looked for besides the settings; none: the
        // standard places of a scrcpy install and the program's data folder.
        std::optional<ScrcpyServerPlaces> serverPlaces = std::nullopt;
    };

    // Throws std::invalid_argument without `resolveADB`.
    explicit DeviceViewerModel(Services services);
    ~DeviceViewerModel();
    DeviceViewerModel(const DeviceViewerModel&) = delete;
    DeviceViewerModel& operator=(const DeviceViewerModel&) = delete;

    // Published state.
    Published<State> state{State::idle()};
    Published<Size> videoSize;  // picture size in pixels; before a frame, the last phone's shape
    Published<std::optional<std::string>> deviceModel;
    Published<std::optional<DisplayCutout>> displayCutout;
    Published<ScreenRotation> displayRotation{ScreenRotation::natural};
    // A still shown while the live picture changes shape; null when none.
    Published<VideoFrameRef> heldFrame;
    Published<std::vector<AndroidDevice>> devices;
    Published<std::optional<AndroidBrand>> pluggedBrand;
    Published<std::optional<std::string>> connectedSerial;
    // An Apple device on the stage: a simulator, or an iPhone mirrored or on a cable.
    Published<std::optional<std::string>> iPhoneName;
    Published<bool> isShowingIPhone{false};
    Published<bool> isMirroringIPhone{false};
    Published<std::optional<DeviceAppearance>> androidAppearance;
    Published<std::optional<std::string>>& foregroundPackage() { return m_apps.foregroundPackage(); }
    Published<std::optional<AppLanguage>>& appLanguage() { return m_apps.appLanguage(); }
    // The demo states wished for the phone, never a reading of it.
    Published<PhoneStates>& phoneStates() { return m_phoneStates.phoneStates(); }
    // Extra fingers to draw (0…1 of the picture): the phone's own and the second pinch finger.
    Published<std::vector<Point>> otherFingers;
    // The leading real finger on the phone's own screen, as pointer events on the picture.
    Signal<PointerEvent> physicalTouches;

    VideoFrameHub& frameHub() { return m_core.frameHub(); }
    // Where a recording takes the phone's pictures, packets and sound from.
    LivePhoneFeed& phoneFeed() { return *m_core.phoneFeed(); }
    MainExecutor& mainExecutor() { return m_services.main; }
    Executor& workers() { return m_workers; }
    SettingsStore& settings() { return m_services.settings; }
    AnalyticsService& analytics() { return m_services.analytics; }
    // The Simulator, iPhone Mirroring and the cabled iPhone.
    AppleDevices& apple() { return *m_apple; }
    const AppleDevices& apple() const { return *m_apple; }
    LastDeviceStore& lastDevice() { return m_lastDevice; }
    const std::optional<AndroidConnection>& activeConnection() const { return m_core.activeConnection; }
    bool hasSession() const { return m_core.session != nullptr; }
    // Oldest first, at most two.
    const std::vector<VideoFrameRef>& recentFrames() const { return m_upkeep.recentFrames(); }

    // The scrcpy server file the phone streams with.
    ScrcpyServerChoice& serverFile() { return m_serverFile; }
    // Takes the file the user chose as the server (see ScrcpyServerChoice::choose) and,
    // once it is in use, connects again; a refused file becomes the server file's problem.
    void chooseServerFile(std::filesystem::path file);

    // Discovery and selection.
    Task<void> refreshDevices() { return m_discovery.refresh(); }
    void startConnection();
    void retryConnection();
    void connectAndroid(const AndroidDevice& device);
    // The Apple device kinds; where the desktop has none, each reports that it cannot be
    // shown here.
    void connectSimulator(const SimulatorDevice& device);
    void connectMirroring();
    void connectIPhone();
    // Takes whatever is shown off the stage and goes back to an Android phone.
    void leaveForAndroid();

    // Input (x and y in pixels of the picture).
    void sendTouch(AndroidTouchAction action, double x, double y);
    void sendPinchFinger(AndroidTouchAction action, double x, double y);
    // Whether a press may bring a second, mirrored finger: a simulator or an Android phone,
    // not an iPhone.
    bool supportsPinch() const;
    // A scroll at (x, y) by (horizontal, vertical) steps; only an Android phone takes one.
    void sendScroll(double x, double y, double horizontal, double vertical);
    void sendKeyCode(int32_t keyCode);
    // One half of a press (a held hardware button): a key goes down while the phone
    // streams and no iPhone is mirrored; a key that went down comes up while its session
    // lasts, and at the latest when the session ends.
    void sendKey(int32_t keyCode, bool down);
    bool canSendKeys() const;
    void typeText(const std::string& text);
    // Whatever kind is on the stage: a simulator types key by key (awaited), iPhone
    // Mirroring posts the text, an Android phone types as `typeText` does.
    Task<void> typeOnStage(std::string text);
    bool hasSimulatorSession() const;
    // Whether the iPhone Mirroring app runs on this desktop at all.
    bool isMirroringAppRunning() const;
    // Through the phone's clipboard, so that any text arrives whole.
    void pasteText(const std::string& text);
    void performCue(const CueAction& action);

    // A still of the phone in `rotation`, from the recent frames; null when none fits.
    VideoFrameRef recentFrame(ScreenRotation rotation) const { return m_upkeep.recentFrame(rotation); }

    // Leaving the phone: puts it back as it was, then takes it off the stage.
    Task<void> restoreDemoPrep();
    Task<void> restoreDevice();
    Task<void> tearDown();

    // Demo wishes: a change is stored and applied to the phone or simulator on the stage.
    StatusBarClock wantsStatusBarClock() const { return m_demo.wantsStatusBarClock(); }
    void setWantsStatusBarClock(StatusBarClock clock);
    const PhoneTweaks& wantsTweaks() const { return m_demo.wantsTweaks(); }
    void setWantsTweaks(const PhoneTweaks& tweaks);
    AnimationSpeed wantsAnimationSpeed() const { return m_demo.wantsAnimationSpeed(); }
    void setWantsAnimationSpeed(AnimationSpeed speed) { m_demo.setWantsAnimationSpeed(speed); }
    ScreenProfile wantsScreenProfile() const { return m_demo.wantsScreenProfile(); }
    void setWantsScreenProfile(ScreenProfile profile) { m_demo.setWantsScreenProfile(profile); }
    bool wantsCleanStatusBar() const { return m_demo.wantsCleanStatusBar(); }
    void setWantsCleanStatusBar(bool on);
    bool isQuiet() const { return m_demo.isQuiet(); }
    void setIsQuiet(bool quiet) { m_demo.setIsQuiet(quiet); }
    // A change restarts the streaming session, so that it captures the sound or not.
    bool wantsPhoneSound() const { return m_core.wantsPhoneSound; }
    void setWantsPhoneSound(bool on);

    // Device actions on the phone or simulator on the stage; without one they do nothing.
    // On a simulator only its status bar shows them.
    Task<void> setBatteryState(PhoneStates states);
    Task<void> restoreBattery() { return m_apps.restoreBattery(); }
    Task<void> restoreAppLanguages() { return m_appRouting.restoreAppLanguages(); }
    Task<void> refreshForegroundApp() { return m_appRouting.refreshForegroundApp(); }
    // The app is `package`, else the one on screen; the system language has an empty tag.
    Task<void> setAppLanguage(AppLanguage language, std::optional<std::string> package = std::nullopt) {
        return m_appRouting.setAppLanguage(std::move(language), std::move(package));
    }
    Task<void> restartApp(std::optional<std::string> package = std::nullopt) {
        return m_appRouting.restartApp(std::move(package));
    }
    // The app is `package`, else the one on screen.
    Task<void> resetPermissions(std::optional<std::string> package = std::nullopt) {
        return m_appRouting.resetPermissions(std::move(package));
    }
    Task<void> clearAppData(std::optional<std::string> package = std::nullopt) {
        return m_appRouting.clearAppData(std::move(package));
    }
    // The app on screen and the operations on one app, for the inspector's app section.
    AndroidAppControl& appControl() { return m_apps; }
    // The message to show.
    Task<std::string> installApp(std::filesystem::path file) { return m_appRouting.installApp(std::move(file)); }
    std::shared_ptr<RunningProcess> appLogs(const std::optional<std::string>& package,
                                            RunningProcess::Handlers handlers) const {
        return m_appRouting.appLogs(package, std::move(handlers));
    }
    // A notification from the simulator's app in front; true when simctl took it.
    Task<bool> sendPush(std::string title, std::string body);
    Task<void> setAndroidAppearance(DeviceAppearance appearance);
    // The phone's own apps ("pm list packages -3"), sorted; none without an Android phone.
    Task<std::vector<std::string>> installedPackages() { return m_shell.listUserPackages(activeTarget()); }
    Task<void> setSimulatorLocation(SimulatorCity city);
    InputCapabilities inputCapabilities() const;
    void pressKey(PhoneKey key);
    Task<std::optional<OpenedApp>> openApp(std::string query);
    // Waiting without ever having known a phone: the stage offers the phone setup.
    bool needsPhoneSetup() const { return state.get().kind() == State::Kind::waiting && !deviceModel.get(); }

    // The model as its tasks hold it: lock() gives it, or throws CancelledError once it
    // is gone. Only on the main thread.
    using WeakModel = AliveRef<DeviceViewerModel>;
    WeakModel weak() { return {this, m_alive}; }

private:
    // Takes the stage back for Android: puts the phone back first when `restoresFirst`.
    static Task<void> returnToAndroid(WeakModel self, bool restoresFirst);
    void beginAppleEntry();
    static Task<void> useChosenServerFile(WeakModel self, std::filesystem::path file);
    Task<void> applySimulatorStatusBar(PhoneStates states);

    // The streaming phone as the phone actions take it.
    std::optional<AndroidTarget> activeTarget() const;
    void keep(TaskHandle task) { m_core.keep(std::move(task)); }

    // Declared first, so that they go last: tasks resumed after the model is gone find
    // their executors still there until the model's own members are.
    Services m_services;
    ThreadPool m_workers;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    PhoneDemoPreparation m_demo;
    AndroidShellActions m_shell;
    AndroidAppControl m_apps;
    PhoneStatesControl m_phoneStates;
    PhoneInputActions m_input;

    LastDeviceStore m_lastDevice;

    // The Android phone's parts, over the core they share.
    DeviceViewerCore m_core;
    ScrcpyServerChoice m_serverFile{m_core};
    SessionRestarts m_restarts;
    PhoneFingers m_fingers;
    // The hardware keys sent down and not yet up, on the session there is.
    std::set<int32_t> m_heldKeys;
    ConnectionUpkeep m_upkeep;
    DeviceWaiting m_waiting;
    AndroidConnector m_connector;
    DeviceDiscovery m_discovery;
    AppRouting m_appRouting;
    // Last, so that it goes first: its sources stop before the model's frame paths do.
    std::unique_ptr<AppleDevices> m_apple;
};

}  // namespace mirovan
