#include "device/viewer/AndroidConnector.h"

#include "device/android/ScrcpySession.h"
#include "device/android/USBVendorProbe.h"
#include "device/viewer/ConnectionUpkeep.h"
#include "device/viewer/DeviceWaiting.h"
#include "device/viewer/LastDeviceStore.h"
#include "device/viewer/OrientationRules.h"
#include "device/viewer/PhoneDemoPreparation.h"
#include "device/viewer/PhoneFingers.h"
#include "device/viewer/PhoneStatusReadings.h"
#include "device/viewer/ScrcpyServerChoice.h"
#include "platform/core/ErrorSentence.h"
#include "platform/core/Log.h"
#include "platform/core/Sleep.h"
#include "services/AnalyticsService.h"

namespace mirovan {

namespace {

const LogCategory kLog("DeviceViewerModel");

// A failure other than a missing phone shows no earlier than this after the attempt
// began, so a quick failure does not flash past.
constexpr Seconds kFailureShowsAfter{0.9};

const ShellCommand kCutoutQuery{"dumpsys window | grep -m1 'cutoutSpec={[^}]'"};
const ShellCommand kNightModeQuery{"cmd", "uimode", "night"};

std::string displayName(const AndroidDevice& device) {
    if (!device.model)
        return device.serial;
    std::string name = *device.model;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// How a failed attempt ends.
enum class Outcome { cancelled, toolsMissing, waitForPhone, failed };

Outcome sort(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        return Outcome::cancelled;
    } catch (const ADBClientError& e) {
        return e.kind() == ADBClientError::Kind::malformedDeviceList ? Outcome::failed : Outcome::toolsMissing;
    } catch (const DeviceSelectionError& e) {
        return e.kind() == DeviceSelectionError::Kind::multipleDevices ? Outcome::failed : Outcome::waitForPhone;
    } catch (...) {
        return Outcome::failed;
    }
}

}  // namespace

void AndroidConnector::start() { m_task = spawn(m_view.core.main, run(m_view.core.weak(this))); }

Task<void> AndroidConnector::run(AliveRef<AndroidConnector> self) {
    const View* view = &self.lock().m_view;
    view->core.state = DeviceViewerState::searching();
    const SteadyTime started = view->core.main.now();
    std::shared_ptr<ScrcpySession> mine;  // the session this attempt made, and only it is stopped here

    std::exception_ptr failure;
    try {
        auto resolveADB = view->resolveADB;
        const std::filesystem::path usbDevices = view->usbDevices;
        auto list = [resolveADB, usbDevices] {
            ADBClient adb = resolveADB();
            auto devices = adb.devices();
            return std::make_tuple(adb, std::move(devices), detectPluggedInBrand(usbDevices));
        };
        auto [adb, listed, brand] = co_await runBlocking(view->core.workers, list);
        view = &self.lock().m_view;
        view->devices = listed;
        view->pluggedBrand = brand;
        co_await cancellationPoint();

        const AndroidDevice device = selectAndroidDevice(listed, view->lastDevice.serial());
        const std::string name = displayName(device);
        view->core.state = DeviceViewerState::connecting(name);
        const AndroidConnection connection{adb, device};

        Task<void> preparing = view->demo.prepare({adb, device.serial});
        co_await std::move(preparing);

        view = &self.lock().m_view;
        DeviceViewerCore* core = &view->core;
        view->deviceModel = name;
        view->displayCutout = std::nullopt;
        core->displayRotation = ScreenRotation::natural;
        view->lastDevice.setModel(name);
        view->lastDevice.setSerial(device.serial);
        mine = core->makeSession(connection);
        core->session = mine;
        auto start = [session = mine](std::stop_token stop) { return session->start(stop); };
        const ScrcpySessionInfo info = co_await runBlocking(core->workers, start);

        const auto orientation = co_await self.lock().m_view.core.readShell(connection, orientationQuery());
        co_await cancellationPoint();
        view = &self.lock().m_view;
        core = &view->core;
        const Size size{double(info.screenSize.width), double(info.screenSize.height)};
        core->videoSize = size;
        core->displayRotation = chooseConnectionRotation(orientation ? parseScreenRotation(*orientation) : std::nullopt,
                                                         size.width, size.height);
        view->connectedSerial = device.serial;
        core->activeConnection = connection;
        core->state = DeviceViewerState::streaming(info.deviceName.empty() ? name : info.deviceName);
        view->serverFile.noteStreaming();
        core->analytics.capture("device_connected",
                                {{"kind", std::string("android")}, {"model", device.model.value_or("unknown")}});
        view->upkeep.startWakeWatch();
        view->fingers.watch(connection);

        const auto cutout = co_await core->readShell(connection, kCutoutQuery);
        if (cutout && !cutout->empty())
            self.lock().m_view.displayCutout = DisplayCutout::parse(*cutout);
        Task<void> settling = self.lock().m_view.upkeep.settleRotation();
        co_await std::move(settling);
        view = &self.lock().m_view;
        core = &view->core;
        view->lastDevice.setSize(
            orientedSize(core->displayRotation, core->videoSize.get().width, core->videoSize.get().height));
        view->upkeep.startFrameSnapshots();
        const auto nightMode = co_await core->readShell(connection, kNightModeQuery);
        AndroidConnector& connector = self.lock();
        connector.m_view.androidAppearance = nightMode ? parseNightMode(*nightMode) : std::nullopt;
        connector.release();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }

    const Outcome outcome = sort(failure);
    const std::stop_token stop = co_await currentStopToken();
    if (outcome != Outcome::cancelled && outcome != Outcome::toolsMissing)
        kLog.info("Android connection failed: {}", errorSentence(failure));
    if (mine) {
        if (self.exists() && self.lock().m_view.core.session == mine)
            self.lock().m_view.core.session = nullptr;
        if (self.exists()) {
            Task<void> stopping = self.lock().m_view.core.stopSession(mine);
            co_await uncancellable(std::move(stopping));
        } else
            mine->stop();
    }
    if (outcome == Outcome::failed) {
        // A sleep cut short by cancellation ends here like the others: the check below.
        try {
            MainExecutor& main = self.lock().m_view.core.main;
            const SteadyTime now = main.now();
            if (now < started + std::chrono::duration_cast<SteadyTime::duration>(kFailureShowsAfter))
                co_await sleepFor(main, std::chrono::duration_cast<Seconds>(started - now) + kFailureShowsAfter);
        } catch (const CancelledError&) {
        }
    }
    if (outcome == Outcome::cancelled || stop.stop_requested() || !self.exists())
        co_return;
    AndroidConnector& connector = self.lock();
    DeviceViewerCore& core = connector.m_view.core;
    switch (outcome) {
    case Outcome::toolsMissing:
    case Outcome::failed:
        connector.m_view.serverFile.noteFailure(failure);
        core.state = DeviceViewerState::failed(errorSentence(failure));
        break;
    case Outcome::waitForPhone:
        core.state = DeviceViewerState::waiting();
        connector.m_view.waiting.start();
        break;
    case Outcome::cancelled: break;
    }
    connector.release();
}

}  // namespace mirovan
