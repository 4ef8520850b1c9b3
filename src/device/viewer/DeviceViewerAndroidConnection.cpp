/*
 * Takes one attempt to put an Android phone on the stage from adb's device list to a streaming
 * session, and ends it when it fails. runAndroidConnection() is the main path: it picks and
 * prepares a phone, starts a session from makeSession(), then fills the published state from shell
 * reads. Blocking work goes to m_workers, and the model is locked again after awaits, since it can
 * go while the task is suspended. An error is sorted into an Outcome that decides whether the
 * viewer shows a failure, waits for a phone or stays silent.
 */
#include "services/AnalyticsService.h"
#include "device/android/ScrcpySession.h"
#include "device/android/USBVendorProbe.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/ErrorSentence.h"
#include "device/viewer/LatestFramePost.h"
#include "device/viewer/OrientationRules.h"
#include "device/viewer/PhoneStatusReadings.h"
#include "platform/core/Log.h"
#include "platform/core/Sleep.h"

namespace mirovan {

namespace {

const LogCategory kLog("DeviceViewerModel");

// A failure other than a missing phone shows no earlier than this after the attempt
// began, so a quick failure does not flash past.
constexpr Seconds kFailureShowsAfter{0.9};

// The pattern wants a character other than a closing brace after cutoutSpec={, so an empty
// cutoutSpec={} does not match and gives no line.
const ShellCommand kCutoutQuery{"dumpsys window | grep -m1 'cutoutSpec={[^}]'"};
const ShellCommand kNightModeQuery{"cmd", "uimode", "night"};

// Underscores in adb's model become spaces, so Some_Phone is shown as Some Phone. The serial
// stands in when there is no model.
std::string displayName(const AndroidDevice& device) {
    if (!device.model)
        return device.serial;
    std::string name = *device.model;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// How a failed attempt ends.
enum class Outcome { cancelled, toolsMissing, waitForPhone, failed };

// Rethrows the stored error to pick the outcome by type, so the pointer must not be null. A
// malformed device list counts as a failure while other adb client errors mean missing tools;
// several phones at once count as a failure while other selection errors lead to waiting.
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

Task<std::optional<std::string>> DeviceViewerModel::readShell(const AndroidConnection& connection,
                                                             const ShellCommand& words) {
    auto read = [adb = connection.adb, serial = connection.device.serial, words] {
        return adb.shell(words, serial);
    };
    co_return co_await runBlocking(m_workers, read);
}

// Stops on the workers, so the main thread is not held up; the lambda's copy of the pointer keeps
// the session alive until stop() returns. A null session is ignored.
Task<void> DeviceViewerModel::stopSession(std::shared_ptr<ScrcpySession> session) {
    if (!session)
        co_return;
    auto stop = [session] { session->stop(); };
    co_await runBlocking(m_workers, stop);
}

std::shared_ptr<ScrcpySession> DeviceViewerModel::makeSession(const AndroidConnection& connection) {
    // The callbacks run on the session's threads: media go to the recording's feed there,
    // everything else is handed to the main thread before the model is touched.
    const WeakModel self = weak();
    // The callbacks capture the executor itself, so that posting does not go through the model,
    // which may be gone by then.
    MainExecutor& main = m_services.main;
    // onDisconnected must name its session, which does not exist until the callbacks are handed to
    // make(). This slot is filled afterwards, and holds a weak pointer so that the session does
    // not own itself through its own callbacks.
    auto sessionLink = std::make_shared<std::weak_ptr<ScrcpySession>>();
    ScrcpySessionCallbacks callbacks;
    callbacks.onAudio = [feed = m_phoneFeed](const std::vector<uint8_t>& bytes, double seconds) {
        feed->deliverAudio(bytes, seconds);
    };
    callbacks.onPacket = [feed = m_phoneFeed](const SharedBytes& payload, bool isConfig, int64_t time,
                                              AndroidScreenSize size) {
        feed->deliverPacket(payload, isConfig, time, size.width, size.height);
    };
    callbacks.onFrame = [feed = m_phoneFeed, post = m_framePost](VideoFrameRef frame, int64_t time) {
        feed->deliverFrame(frame, time);
        post->offer(std::move(frame), time);
    };
    callbacks.onScreenSizeChanged = [self, &main](AndroidScreenSize size) {
        main.post([self, size] {
            if (!self.exists())
                return;
            DeviceViewerModel& model = self.lock();
            // Only the latest size matters: the handling of an earlier one is cancelled before the
            // new one starts.
            cancel(model.m_sizeChangeTask);
            model.m_sizeChangeTask = spawn(model.m_services.main, handleScreenSizeChange(self, size));
        });
    };
    callbacks.onDisconnected = [self, sessionLink, &main](std::exception_ptr error) {
        main.post([self, session = *sessionLink, error] { handleDisconnect(self, session, error); });
    };
    auto session = ScrcpySession::make(connection.adb, connection.device, m_wantsPhoneSound,
                                       ScrcpySession::serverFileLocation(&m_services.settings), std::move(callbacks));
    *sessionLink = session;
    // The entries are weak and keep no session alive, so the dead ones are dropped here.
    std::erase_if(m_sessionsMade, [](const auto& made) { return made.expired(); });
    m_sessionsMade.push_back(session);
    return session;
}

Task<void> DeviceViewerModel::runAndroidConnection(WeakModel self) {
    DeviceViewerModel& first = self.lock();
    first.state = State::searching();
    const SteadyTime started = first.m_services.main.now();
    std::shared_ptr<ScrcpySession> mine;  // the session this attempt made, and only it is stopped here

    // co_await is not allowed inside a catch handler, so the error is carried out of it and the
    // cleanup runs afterwards.
    std::exception_ptr failure;
    try {
        auto resolveADB = first.m_services.resolveADB;
        const std::filesystem::path usbDevices = first.m_services.usbDevices;
        auto list = [resolveADB, usbDevices] {
            ADBClient adb = resolveADB();
            auto devices = adb.devices();
            return std::make_tuple(adb, std::move(devices), detectPluggedInBrand(usbDevices));
        };
        auto [adb, listed, brand] = co_await runBlocking(first.m_workers, list);
        DeviceViewerModel* model = &self.lock();
        model->devices = listed;
        model->pluggedBrand = brand;
        co_await cancellationPoint();

        const AndroidDevice device = selectAndroidDevice(listed, model->m_lastDevice.serial());
        const std::string name = displayName(device);
        model->state = State::connecting(name);
        const AndroidConnection connection{adb, device};

        Task<void> preparing = model->m_demo.prepare({adb, device.serial});
        co_await std::move(preparing);

        model = &self.lock();
        model->deviceModel = name;
        model->displayCutout = std::nullopt;
        model->displayRotation = ScreenRotation::natural;
        model->m_lastDevice.setModel(name);
        model->m_lastDevice.setSerial(device.serial);
        // Kept in mine before start(), so that a start that throws still has its session stopped
        // below.
        mine = model->makeSession(connection);
        model->m_session = mine;
        auto start = [session = mine](std::stop_token stop) { return session->start(stop); };
        const ScrcpySessionInfo info = co_await runBlocking(model->m_workers, start);

        const auto orientation = co_await self.lock().readShell(connection, orientationQuery());
        // An attempt cancelled during the read ends here, before the state turns to streaming.
        co_await cancellationPoint();
        model = &self.lock();
        const Size size{double(info.screenSize.width), double(info.screenSize.height)};
        model->videoSize = size;
        model->displayRotation = chooseConnectionRotation(
            orientation ? parseScreenRotation(*orientation) : std::nullopt, size.width, size.height);
        model->connectedSerial = device.serial;
        model->m_activeConnection = connection;
        model->state = State::streaming(info.deviceName.empty() ? name : info.deviceName);
        model->m_services.analytics.capture("device_connected",
                                            {{"kind", std::string("android")},
                                             {"model", device.model.value_or("unknown")}});
        model->startWakeWatch();
        model->startPhysicalTouches(connection);

        const auto cutout = co_await model->readShell(connection, kCutoutQuery);
        // No answer or an empty one leaves the cutout as cleared above.
        if (cutout && !cutout->empty())
            self.lock().displayCutout = DisplayCutout::parse(*cutout);
        Task<void> settling = refreshDisplayRotation(self, {}, true);
        co_await std::move(settling);
        model = &self.lock();
        // Stored after the rotation has settled, because the size is turned by it.
        model->m_lastDevice.setSize(orientedSize(model->displayRotation, model->videoSize.get().width,
                                                 model->videoSize.get().height));
        model->startFrameSnapshots();
        const auto nightMode = co_await model->readShell(connection, kNightModeQuery);
        model = &self.lock();
        model->androidAppearance = nightMode ? parseNightMode(*nightMode) : std::nullopt;
        // startConnection() does nothing while m_connectionTask is set, so a finished attempt must
        // give up its slot.
        model->forget(model->m_connectionTask);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }

    const Outcome outcome = sort(failure);
    const std::stop_token stop = co_await currentStopToken();
    if (outcome != Outcome::cancelled && outcome != Outcome::toolsMissing)
        kLog.info("Android connection failed: {}", errorSentence(failure));
    if (mine) {
        // m_session may already hold a newer session, which must stay.
        if (self.exists() && self.lock().m_session == mine)
            self.lock().m_session = nullptr;
        if (self.exists()) {
            Task<void> stopping = self.lock().stopSession(mine);
            // A cancelled attempt still has to wait for its session to stop, so this await ignores
            // cancellation.
            co_await uncancellable(std::move(stopping));
        } else
            mine->stop();
    }
    if (outcome == Outcome::failed) {
        // A sleep cut short by cancellation ends here like the others: the check below.
        try {
            const SteadyTime now = self.lock().m_services.main.now();
            // After a failure at 0.3 s, started - now is -0.3 s, and adding 0.9 s leaves 0.6 s to
            // sleep.
            if (now < started + std::chrono::duration_cast<SteadyTime::duration>(kFailureShowsAfter))
                co_await sleepFor(self.lock().m_services.main,
                                  std::chrono::duration_cast<Seconds>(started - now) + kFailureShowsAfter);
        } catch (const CancelledError&) {
        }
    }
    // Checked after the awaits above, because a cancellation or the model's end can come during
    // the stop or the sleep, and the state is then no longer this attempt's to set.
    if (outcome == Outcome::cancelled || stop.stop_requested() || !self.exists())
        co_return;
    DeviceViewerModel& model = self.lock();
    switch (outcome) {
    case Outcome::toolsMissing:
    case Outcome::failed: model.state = State::failed(errorSentence(failure)); break;
    case Outcome::waitForPhone:
        model.state = State::waiting();
        model.waitForDevice();
        break;
    case Outcome::cancelled: break;
    }
    model.forget(model.m_connectionTask);
}

}  // namespace mirovan
