#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/apple/AppleDevicePlatform.h"
#include "device/apple/CoreSimulatorBridge.h"
#include "device/apple/IOSScreenCapture.h"
#include "device/apple/MirroringCapture.h"
#include "device/apple/SimulatorSession.h"
#include "device/viewer/MirroringPermissionGuide.h"
#include "device/viewer/PhoneInputActions.h"
#include "device/viewer/SimulatorAppControl.h"
#include "device/viewer/SimulatorSettingsControl.h"
#include "model/phone/DeviceAppearance.h"
#include "model/phone/InputCapabilities.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "platform/core/Uuid.h"

namespace mirovan {

class DeviceViewerModel;
class LatestFramePost;
class LivePhoneFeed;

// The device viewer's half for the Apple device kinds: a Simulator session, an iPhone
// shown through iPhone Mirroring, or a cabled iPhone (view only), with the Simulator's
// settings, apps and push notifications. Where the desktop has no such kind, choosing it
// fails with the viewer's "cannot be shown" sentence. Main thread only; owned by the
// model; its tasks hold it weakly and end quietly once it is gone. A flow superseded by
// another choice is cancelled and leaves the stage to the newer one.
class AppleDevices {
public:
    static constexpr const char* viewOnlyNoticeSeenKey = "iphone.viewOnlyNoticeSeen";
    static constexpr const char* unavailableText = "This kind of device cannot be shown on this computer.";
    static constexpr const char* screenRecordingText =
        "Allow Screen Recording for Mirovan, then reopen it to show iPhone Mirroring.";
    static constexpr int cabledLookups = 13;
    static constexpr int cabledProbes = 4;
    static constexpr Seconds cabledLookupGap{0.4};
    static constexpr Seconds mirroringLaunchWait{3.0};
    static constexpr Seconds noticeAutoHide{8.0};

    // Frames go to `feed` (the recording) before the stage.
    AppleDevices(DeviceViewerModel& model, std::shared_ptr<LivePhoneFeed> feed, AppleDevicePlatform platform);
    ~AppleDevices();
    AppleDevices(const AppleDevices&) = delete;
    AppleDevices& operator=(const AppleDevices&) = delete;

    Published<std::vector<SimulatorDevice>> simulators;
    Published<std::optional<DeviceAppearance>> simulatorAppearance;
    Published<bool> showsViewOnlyNotice{false};
    // The simulator on the stage.
    Published<std::optional<std::string>> connectedSimulatorID;

    SimulatorSettingsControl& settings() { return *m_settings; }
    SimulatorAppControl& apps() { return *m_apps; }
    SimulatorSession* simulatorSession() { return m_session.get(); }
    MirroringCapture* mirroring() { return m_mirroring.get(); }
    bool hasSimulator() const { return m_session != nullptr; }
    bool hasCabledIPhone() const { return m_iPhoneCapture != nullptr; }
    const std::optional<std::string>& launchedSimulatorID() const { return m_launchedSimulatorID; }
    const std::optional<Uuid>& iPhoneRequest() const { return m_iPhoneRequest; }
    bool hasShownViewOnlyNotice() const { return m_hasShownViewOnlyNotice; }
    // The platform's trust check, asked afresh each time: a grant takes effect at once.
    bool isTrustedForAccessibility() const { return m_platform.mirroring->isTrustedForAccessibility(); }
    bool isMirroringAppRunning() const { return m_platform.mirroring->isMirroringAppRunning(); }
    // Whether this computer can show iPhone Mirroring at all.
    bool isMirroringAvailable() const { return m_platform.mirroring->isAvailable(); }
    // An Android phone was chosen: a pending cabled-iPhone request gives way.
    void clearIPhoneRequest() { m_iPhoneRequest.reset(); }
    // The simulator on the stage is shut down when it leaves, whoever booted it.
    void markForShutdown();

    // The connection flows; the model's entries call them after their common start.
    void connectSimulator(const SimulatorDevice& device);
    void connectMirroring();
    void connectIPhone();
    // Another choice was made: a flow still running ends without touching the stage.
    void cancelFlow();

    Task<void> refreshSimulators();
    // Lets cabled iPhones be listed, then looks for one (three tries 0.4 s apart, then a
    // fourth): its name, or nothing. Where the desktop has no such capture, nothing at once.
    Task<std::optional<std::string>> findCabledIPhoneName();
    Task<void> setSimulatorAppearance(SimulatorDevice device, DeviceAppearance appearance);
    void shutDownSimulator(const SimulatorDevice& device);
    // Takes the simulator off the stage (shutting it down) and goes back to Android.
    void stopSimulator();
    void showViewOnlyNotice(bool autoHide);
    // The notice's own dismissal: never shown at connection again.
    void dismissViewOnlyNotice();
    // Stops whatever Apple source is on the stage and clears its state.
    Task<void> tearDown();

    // Input to the Apple source on the stage. A touch point is a fraction of the screen;
    // false when no Apple route takes it, so the caller may try the next.
    bool sendTouch(AndroidTouchAction action, Point point, std::optional<Point> pinchFinger);
    // True when a simulator or iPhone Mirroring is on the stage (the key is theirs,
    // pressed or not).
    bool pressKey(PhoneKey key);
    // The simulator's apps, system ones too, or Mirroring's search; nothing when neither
    // is on the stage.
    std::optional<Task<std::optional<OpenedApp>>> openApp(std::string query);
    // Typing as the kind on the stage takes it: key by key on a simulator (awaited), as
    // posted text on iPhone Mirroring; nothing when neither is on the stage.
    std::optional<Task<void>> typeText(std::string text);

    // The frame path of every Apple source: the recording first, then the stage.
    void handleCapturedFrame(VideoFrameRef frame, SteadyTime time);

private:
    static Task<void> runSimulator(std::weak_ptr<AppleDevices*> self, SimulatorDevice device);
    static Task<void> runMirroring(std::weak_ptr<AppleDevices*> self);
    static Task<void> runCabledIPhone(std::weak_ptr<AppleDevices*> self, Uuid request);
    static Task<void> shutDown(std::weak_ptr<AppleDevices*> self, std::string udid);
    static Task<void> hideNoticeLater(std::weak_ptr<AppleDevices*> self);
    static Task<std::optional<OpenedApp>> openSimulatorApp(std::weak_ptr<AppleDevices*> self, std::string query);
    static Task<std::optional<OpenedApp>> searchMirroring(std::weak_ptr<AppleDevices*> self, std::string query);
    void pressReturn();
    static AppleDevices& lock(const std::weak_ptr<AppleDevices*>& self);
    void finishIPhoneRequest(const Uuid& request);
    void startFlow(Task<void> flow);
    // Keeps a started task so that it is cancelled with this half; it is not awaited.
    void keep(TaskHandle task);
    AppleFrameCallback frameCallback();

    DeviceViewerModel& m_model;
    AppleDevicePlatform m_platform;
    MirroringPermissionGuide m_permissionGuide;
    std::shared_ptr<AppleDevices*> m_alive;
    std::shared_ptr<LivePhoneFeed> m_feed;
    std::unique_ptr<Simctl> m_ownSimctl;
    SimctlRunner* m_simctl = nullptr;
    std::unique_ptr<CoreSimulatorBridge> m_bridge;
    std::unique_ptr<SimulatorSettingsControl> m_settings;
    std::unique_ptr<SimulatorAppControl> m_apps;
    std::shared_ptr<LatestFramePost> m_framePost;

    std::shared_ptr<SimulatorSession> m_session;
    std::optional<std::string> m_launchedSimulatorID;
    std::shared_ptr<MirroringCapture> m_mirroring;
    std::shared_ptr<IOSScreenCapture> m_iPhoneCapture;
    std::optional<Uuid> m_iPhoneRequest;
    bool m_hasShownViewOnlyNotice = false;
    std::optional<TaskHandle> m_flow;
    std::optional<TaskHandle> m_noticeTask;
    std::vector<TaskHandle> m_errands;
};

}  // namespace mirovan
