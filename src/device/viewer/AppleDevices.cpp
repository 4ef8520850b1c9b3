#include "device/viewer/AppleDevices.h"

#include <cstdlib>

#include "services/AnalyticsService.h"
#include "device/viewer/DeviceViewerModel.h"
#include "device/viewer/LatestFramePost.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Sleep.h"

namespace mirovan {

namespace {

constexpr const char* kMirroringName = "iPhone Mirroring";
constexpr const char* kIPhoneModel = "iPhone";

std::filesystem::path defaultDevicesFolder() {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/')
        return {};
    return std::filesystem::path(home) / "Library/Developer/CoreSimulator/Devices";
}

// Fills in the stand-in for every facility not given.
AppleDevicePlatform completed(AppleDevicePlatform platform) {
    const AppleDevicePlatform none = AppleDevicePlatform::unavailable();
    if (!platform.frameworks)
        platform.frameworks = none.frameworks;
    if (!platform.screens)
        platform.screens = none.screens;
    if (!platform.hid)
        platform.hid = none.hid;
    if (!platform.mirroring)
        platform.mirroring = none.mirroring;
    if (!platform.cabled)
        platform.cabled = none.cabled;
    if (platform.temporaryFolder.empty())
        platform.temporaryFolder = std::filesystem::temp_directory_path();
    if (platform.simulatorDevicesFolder.empty())
        platform.simulatorDevicesFolder = defaultDevicesFolder();
    return platform;
}

}  // namespace

AppleDevices::AppleDevices(DeviceViewerModel& model, std::shared_ptr<LivePhoneFeed> feed, AppleDevicePlatform platform)
    : m_model(model),
      m_platform(completed(std::move(platform))),
      m_permissionGuide(*m_platform.mirroring, model.mainExecutor()),
      m_alive(std::make_shared<AppleDevices*>(this)),
      m_feed(std::move(feed)) {
    if (m_platform.simctl) {
        m_simctl = m_platform.simctl.get();
    } else {
        m_ownSimctl = std::make_unique<Simctl>(model.workers());
        m_simctl = m_ownSimctl.get();
    }
    m_bridge =
        std::make_unique<CoreSimulatorBridge>(model.workers(), *m_platform.frameworks, m_platform.simulatorTools);
    const auto connected = [this]() -> std::optional<std::string> {
        if (!m_session)
            return std::nullopt;
        return m_session->simulator().id;
    };
    m_settings = std::make_unique<SimulatorSettingsControl>(*m_simctl, connected, [&model] {
        return SimulatorWishes{model.wantsCleanStatusBar(), model.wantsStatusBarClock(), model.wantsTweaks(),
                               model.phoneStates().get()};
    });
    m_apps = std::make_unique<SimulatorAppControl>(
        *m_simctl, connected, model.foregroundPackage(), model.appLanguage(),
        SimulatorAppControl::Places{m_platform.temporaryFolder, m_platform.simulatorDevicesFolder});
    const std::weak_ptr<AppleDevices*> alive = m_alive;
    m_framePost = LatestFramePost::make(model.mainExecutor(), [alive](VideoFrameRef frame, int64_t time) {
        const auto self = alive.lock();
        if (!self || !frame)
            return;
        DeviceViewerModel& viewer = (*self)->m_model;
        const Size size{double(frame->width()), double(frame->height())};
        if (viewer.videoSize.get() != size)
            viewer.videoSize = size;
        viewer.frameHub().publish(std::move(frame), time);
    });
}

AppleDevices::~AppleDevices() {
    m_alive.reset();
    // Sources stopped here report nothing more; a running simulator is left as it is.
    if (m_session)
        m_session->stop();
    if (m_mirroring)
        m_mirroring->stop();
    if (m_iPhoneCapture)
        m_iPhoneCapture->stop();
}

AppleDevices& AppleDevices::lock(const std::weak_ptr<AppleDevices*>& self) {
    const auto alive = self.lock();
    if (!alive)
        throw CancelledError();
    return **alive;
}

void AppleDevices::keep(TaskHandle task) {
    std::erase_if(m_errands, [](const TaskHandle& errand) { return errand.isDone(); });
    m_errands.push_back(std::move(task));
}

void AppleDevices::startFlow(Task<void> flow) {
    cancelFlow();
    m_flow = spawn(m_model.mainExecutor(), std::move(flow));
}

void AppleDevices::cancelFlow() {
    if (m_flow)
        m_flow->cancel();
    m_flow.reset();
}

AppleFrameCallback AppleDevices::frameCallback() {
    return [feed = m_feed, post = m_framePost](VideoFrameRef frame, SteadyTime time) {
        const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
        feed->deliverFrame(frame, micros);  // the recording first
        post->offer(std::move(frame), micros);
    };
}

void AppleDevices::handleCapturedFrame(VideoFrameRef frame, SteadyTime time) { frameCallback()(std::move(frame), time); }

// The Simulator.

void AppleDevices::connectSimulator(const SimulatorDevice& device) {
    m_iPhoneRequest.reset();
    startFlow(runSimulator(m_alive, device));
}

Task<void> AppleDevices::runSimulator(std::weak_ptr<AppleDevices*> self, SimulatorDevice device) {
    co_await lock(self).m_model.restoreDemoPrep();
    co_await lock(self).m_model.tearDown();
    AppleDevices& apple = lock(self);
    DeviceViewerModel& model = apple.m_model;
    if (!apple.m_platform.frameworks->isAvailable()) {
        model.state = DeviceViewerModel::State::failed(unavailableText);
        co_return;
    }
    auto session = std::make_shared<SimulatorSession>(
        device, SimulatorSession::Parts{model.mainExecutor(), model.workers(), *apple.m_bridge, *apple.m_simctl,
                                        std::make_unique<SimulatorScreenCapture>(*apple.m_platform.screens,
                                                                                 model.mainExecutor()),
                                        std::make_unique<SimulatorDigitizer>(model.mainExecutor(), model.workers(),
                                                                             *apple.m_platform.hid),
                                        apple.m_platform.temporaryFolder});
    if (!device.isBooted)
        apple.m_launchedSimulatorID = device.id;  // booted here, so shut down here too
    model.state = DeviceViewerModel::State::connecting(device.name);
    std::optional<std::string> failure;
    try {
        co_await session->start(apple.frameCallback());
    } catch (const CancelledError&) {
        session->stop();
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (failure) {
        session->stop();
        lock(self).m_model.state = DeviceViewerModel::State::failed(*failure);
        co_return;
    }
    SimulatorSession& started = *session;
    {
        AppleDevices& live = lock(self);
        live.m_session = std::move(session);
        live.connectedSimulatorID = device.id;
    }
    auto listed = co_await lock(self).m_bridge->devices();
    lock(self).simulators = std::move(listed);
    auto appearance = co_await started.currentAppearance();
    lock(self).simulatorAppearance = appearance;
    co_await lock(self).m_settings->prepare(device.id);
    co_await lock(self).m_apps->refreshApps();
    DeviceViewerModel& viewer = lock(self).m_model;
    viewer.isShowingIPhone = true;
    viewer.deviceModel = device.name;
    viewer.displayCutout = std::nullopt;
    viewer.displayRotation = ScreenRotation::natural;
    viewer.state = DeviceViewerModel::State::streaming(device.name);
    viewer.analytics().capture("device_connected",
                               {{"kind", std::string("ios_simulator")}, {"model", std::string(device.name)}});
}

Task<void> AppleDevices::refreshSimulators() {
    const std::weak_ptr<AppleDevices*> self = m_alive;
    auto listed = co_await m_bridge->devices();
    lock(self).simulators = std::move(listed);
}

Task<std::optional<std::string>> AppleDevices::findCabledIPhoneName() {
    const std::weak_ptr<AppleDevices*> self = m_alive;
    CabledCapturePlatform& platform = *m_platform.cabled;
    if (!platform.isAvailable())
        co_return std::nullopt;
    platform.allowScreenCaptureDevices();
    IOSScreenCapture capture(platform);
    for (int probe = 1; probe < cabledProbes; ++probe) {
        if (capture.findDevice())
            break;
        co_await sleepFor(lock(self).m_model.mainExecutor(), cabledLookupGap);
    }
    const auto device = capture.findDevice();
    if (!device)
        co_return std::nullopt;
    co_return device->localizedName;
}

Task<void> AppleDevices::setSimulatorAppearance(SimulatorDevice device, DeviceAppearance appearance) {
    SimctlArguments arguments = simctlAppearance(device.id, appearance);
    co_await m_simctl->run(std::move(arguments));
}

void AppleDevices::shutDownSimulator(const SimulatorDevice& device) {
    if (connectedSimulatorID.get() == device.id) {
        stopSimulator();
        return;
    }
    keep(spawn(m_model.mainExecutor(), shutDown(m_alive, device.id)));
}

Task<void> AppleDevices::shutDown(std::weak_ptr<AppleDevices*> self, std::string udid) {
    SimctlArguments shutdown{"simctl", "shutdown", udid};
    co_await lock(self).m_simctl->run(std::move(shutdown));
    co_await lock(self).refreshSimulators();
}

void AppleDevices::markForShutdown() {
    if (m_session)
        m_launchedSimulatorID = m_session->simulator().id;
}

void AppleDevices::stopSimulator() {
    if (!m_session)
        return;
    markForShutdown();
    m_model.leaveForAndroid();  // tears the simulator down, then back to Android
}

// iPhone Mirroring.

void AppleDevices::connectMirroring() {
    m_iPhoneRequest.reset();
    startFlow(runMirroring(m_alive));
}

Task<void> AppleDevices::runMirroring(std::weak_ptr<AppleDevices*> self) {
    co_await lock(self).m_model.restoreDemoPrep();
    co_await lock(self).m_model.tearDown();
    AppleDevices& apple = lock(self);
    MirroringPlatform& platform = *apple.m_platform.mirroring;
    if (!platform.isAvailable()) {
        apple.m_model.state = DeviceViewerModel::State::failed(unavailableText);
        co_return;
    }
    if (!platform.isMirroringAppRunning()) {
        platform.openMirroringApp();
        // No readiness check: a window that did not come up shows as the start's failure.
        co_await sleepFor(apple.m_model.mainExecutor(), mirroringLaunchWait);
    }
    AppleDevices& live = lock(self);
    auto capture = std::make_shared<MirroringCapture>(platform);
    capture->setOnFrame(live.frameCallback());
    if (!platform.hasScreenCaptureAccess()) {
        // Looked at again before the user is sent to the settings: it may have just been granted.
        if (!platform.hasScreenCaptureAccess())
            live.m_permissionGuide.present(MirroringPermission::screenRecording, {});
        live.m_model.state = DeviceViewerModel::State::failed(screenRecordingText);
        co_return;
    }
    live.m_model.state = DeviceViewerModel::State::connecting(kMirroringName);
    std::optional<std::string> failure;
    try {
        co_await capture->start();
    } catch (const CancelledError&) {
        capture->stop();
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    AppleDevices& after = lock(self);
    DeviceViewerModel& viewer = after.m_model;
    if (failure) {
        viewer.state = DeviceViewerModel::State::failed(*failure);
        co_return;
    }
    after.m_mirroring = capture;
    viewer.isShowingIPhone = true;
    viewer.isMirroringIPhone = true;
    viewer.deviceModel = std::string(kIPhoneModel);
    viewer.state = DeviceViewerModel::State::streaming(kMirroringName);
    viewer.analytics().capture("device_connected",
                               {{"kind", std::string("iphone_mirroring")}, {"model", std::string(kIPhoneModel)}});
    // The phone is shown without Accessibility, and input waits for it (see the
    // capabilities); looked at twice, as Screen Recording is, before the user is sent away.
    if (!platform.isTrustedForAccessibility() && !platform.isTrustedForAccessibility())
        after.m_permissionGuide.present(MirroringPermission::accessibility, {});
}

// The cabled iPhone.

void AppleDevices::connectIPhone() {
    const Uuid request = Uuid::random();
    m_iPhoneRequest = request;
    startFlow(runCabledIPhone(m_alive, request));
}

void AppleDevices::finishIPhoneRequest(const Uuid& request) {
    if (m_iPhoneRequest == request)
        m_iPhoneRequest.reset();
}

Task<void> AppleDevices::runCabledIPhone(std::weak_ptr<AppleDevices*> self, Uuid request) {
    co_await lock(self).m_model.restoreDemoPrep();
    co_await lock(self).m_model.tearDown();
    CabledCapturePlatform& platform = *lock(self).m_platform.cabled;
    std::optional<std::string> failure;
    try {
        if (!platform.isAvailable()) {
            failure = unavailableText;
        } else {
            if (!co_await platform.requestCameraAccess())
                throw IOSScreenCaptureError(IOSScreenCaptureError::Kind::accessDenied);
            platform.allowScreenCaptureDevices();
            auto capture = std::make_shared<IOSScreenCapture>(platform);
            std::optional<CaptureDeviceInfo> device;
            for (int lookup = 1;; ++lookup) {
                device = capture->findDevice();
                if (device || lookup == cabledLookups)
                    break;
                co_await sleepFor(lock(self).m_model.mainExecutor(), cabledLookupGap);
            }
            AppleDevices& apple = lock(self);
            if (apple.m_iPhoneRequest != request)
                co_return;  // another device was chosen meanwhile; its state stands
            if (!device)
                throw IOSScreenCaptureError(IOSScreenCaptureError::Kind::notConnected);
            DeviceViewerModel& viewer = apple.m_model;
            viewer.state = DeviceViewerModel::State::connecting(device->localizedName);
            capture->setOnFrame(apple.frameCallback());
            capture->start(*device);
            apple.m_iPhoneCapture = capture;
            viewer.isShowingIPhone = true;
            viewer.deviceModel = std::string(kIPhoneModel);
            if (!viewer.settings().boolValue(viewOnlyNoticeSeenKey, false)) {
                apple.m_hasShownViewOnlyNotice = true;
                apple.showsViewOnlyNotice = true;
                if (apple.m_noticeTask)
                    apple.m_noticeTask->cancel();
                apple.m_noticeTask.reset();
            }
            viewer.state = DeviceViewerModel::State::streaming(device->localizedName);
            viewer.analytics().capture("device_connected",
                                       {{"kind", std::string("iphone_cable")}, {"model", std::string(kIPhoneModel)}});
        }
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    AppleDevices& apple = lock(self);
    if (failure)
        apple.m_model.state = DeviceViewerModel::State::failed(*failure);
    apple.finishIPhoneRequest(request);
}

void AppleDevices::showViewOnlyNotice(bool autoHide) {
    m_hasShownViewOnlyNotice = true;
    showsViewOnlyNotice = true;
    if (m_noticeTask)
        m_noticeTask->cancel();
    m_noticeTask.reset();
    if (autoHide)
        m_noticeTask = spawn(m_model.mainExecutor(), hideNoticeLater(m_alive));
}

Task<void> AppleDevices::hideNoticeLater(std::weak_ptr<AppleDevices*> self) {
    co_await sleepFor(lock(self).m_model.mainExecutor(), noticeAutoHide);
    lock(self).showsViewOnlyNotice = false;
}

void AppleDevices::dismissViewOnlyNotice() {
    if (m_noticeTask)
        m_noticeTask->cancel();
    m_noticeTask.reset();
    showsViewOnlyNotice = false;
    m_model.settings().setBool(viewOnlyNoticeSeenKey, true);
}

// Leaving the stage.

Task<void> AppleDevices::tearDown() {
    const std::weak_ptr<AppleDevices*> self = m_alive;
    if (m_session) {
        // Taken out first, so that a teardown started meanwhile finds nothing to stop twice.
        std::shared_ptr<SimulatorSession> session = std::move(m_session);
        const std::string udid = session->simulator().id;
        co_await uncancellable(m_settings->restore(udid));
        session->stop();
        AppleDevices& apple = lock(self);
        if (apple.m_launchedSimulatorID == udid) {
            apple.m_launchedSimulatorID.reset();
            SimctlArguments shutdown{"simctl", "shutdown", udid};
            co_await uncancellable(apple.m_simctl->run(std::move(shutdown)));
        }
        // The list shows the device as it is left: shut down or still booted.
        auto listed = co_await uncancellable(lock(self).m_bridge->devices());
        AppleDevices& done = lock(self);
        done.simulators = std::move(listed);
        done.m_apps->clear();
        done.m_model.phoneStates() = PhoneStates{};
    }
    AppleDevices& apple = lock(self);
    apple.connectedSimulatorID = std::nullopt;
    apple.simulatorAppearance = std::nullopt;
    if (apple.m_mirroring) {
        apple.m_mirroring->stop();
        apple.m_mirroring.reset();
    }
    if (apple.m_iPhoneCapture) {
        apple.m_iPhoneCapture->stop();
        apple.m_iPhoneCapture.reset();
    }
    apple.showsViewOnlyNotice = false;
}

}  // namespace mirovan
