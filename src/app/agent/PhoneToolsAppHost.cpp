/*
 * Carries out the phone tools' requests on the device viewer and the stage, translating between
 * their types and the tools' own. Connecting and toggling the recorder give no result, so a caller
 * learns the outcome by asking for the state afterwards. Encoding, text reading and layout dumps
 * block, so they run on thread pools while their coroutines wait. Text reading has a pool to
 * itself, so a long layout dump does not take its workers.
 */
#include "app/agent/PhoneToolsAppHost.h"

#include "analysis/ScreenTextReader.h"
#include "app/agent/PhoneFramePictures.h"
#include "app/agent/PhoneLayoutDump.h"
#include "platform/qt/DesktopScreenLock.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "stage/model/StageModel.h"

namespace mirovan {
namespace {

// The mappings here name each kind instead of using a default case, which lets a compiler warn
// when an enum gains a kind that is not handled. The return after the switch covers a value
// outside the listed ones.
PhoneConnectionState::Kind connectionKind(DeviceViewerModel::State::Kind kind) {
    using From = DeviceViewerModel::State::Kind;
    using To = PhoneConnectionState::Kind;
    switch (kind) {
    case From::connecting: return To::connecting;
    case From::streaming: return To::streaming;
    case From::failed: return To::failed;
    case From::idle: return To::idle;
    case From::searching: return To::searching;
    case From::waiting: return To::waiting;
    }
    return To::idle;
}

RecorderStatus::Kind recorderKind(StageRecorder::State::Kind kind) {
    using From = StageRecorder::State::Kind;
    using To = RecorderStatus::Kind;
    switch (kind) {
    case From::idle: return To::idle;
    case From::starting: return To::starting;
    case From::countingDown: return To::countingDown;
    case From::recording: return To::recording;
    case From::paused: return To::paused;
    case From::stopping: return To::stopping;
    }
    return To::idle;
}

ExporterStatus::Kind exporterKind(ProjectExporter::State::Kind kind) {
    using From = ProjectExporter::State::Kind;
    using To = ExporterStatus::Kind;
    switch (kind) {
    case From::idle: return To::idle;
    case From::exporting: return To::exporting;
    case From::compressing: return To::compressing;
    case From::finished: return To::finished;
    case From::failed: return To::failed;
    }
    return To::idle;
}

// A phase outside the listed ones becomes a release, so it cannot start a press that nothing ends.
AndroidTouchAction touchAction(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::down: return AndroidTouchAction::down;
    case TouchPhase::up: return AndroidTouchAction::up;
    case TouchPhase::move: return AndroidTouchAction::move;
    }
    return AndroidTouchAction::up;
}

// The same phases in the form the physicalTouches listeners receive; it must stay in step with
// touchAction().
PointerEvent::Kind pointerKind(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::down: return PointerEvent::Kind::down;
    case TouchPhase::up: return PointerEvent::Kind::up;
    case TouchPhase::move: return PointerEvent::Kind::move;
    }
    return PointerEvent::Kind::up;
}

}  // namespace

// Keeps references only, so both models must outlive this host.
PhoneToolsAppHost::PhoneToolsAppHost(DeviceViewerModel& device, StageModel& presentation)
    : m_device(device), m_presentation(presentation) {}

void PhoneToolsAppHost::warmUpTextReading() {
    // One sample each: idle readers take one apiece, so every reader's engine is loaded.
    for (int i = 0; i < kTextReaders; ++i)
        m_textReaders.post([] { warmUpTextReader(); });
}

PhoneConnectionState PhoneToolsAppHost::connectionState() const {
    const auto& state = m_device.state.get();
    return {connectionKind(state.kind()), state.text()};
}

std::optional<std::string> PhoneToolsAppHost::deviceModel() const { return m_device.deviceModel.get(); }

Size PhoneToolsAppHost::videoSize() const { return m_device.videoSize.get(); }

InputCapabilities PhoneToolsAppHost::inputCapabilities() const { return m_device.inputCapabilities(); }

bool PhoneToolsAppHost::hasAndroidConnection() const { return m_device.activeConnection().has_value(); }

bool PhoneToolsAppHost::hasSimulatorSession() const { return m_device.hasSimulatorSession(); }

Task<void> PhoneToolsAppHost::refreshDevices() { return m_device.refreshDevices(); }

std::vector<AndroidDevice> PhoneToolsAppHost::androidDevices() const { return m_device.devices.get(); }

std::optional<std::string> PhoneToolsAppHost::cabledIPhoneName() const { return m_device.iPhoneName.get(); }

void PhoneToolsAppHost::connectAndroid(const AndroidDevice& device) { m_device.connectAndroid(device); }

void PhoneToolsAppHost::connectIPhone() { m_device.connectIPhone(); }

std::vector<SimulatorDevice> PhoneToolsAppHost::simulators() const { return m_device.apple().simulators.get(); }

bool PhoneToolsAppHost::isMirroringRunning() const { return m_device.isMirroringAppRunning(); }

void PhoneToolsAppHost::connectSimulator(const SimulatorDevice& device) { m_device.connectSimulator(device); }

void PhoneToolsAppHost::connectMirroring() { m_device.connectMirroring(); }

bool PhoneToolsAppHost::isStageVisible() const { return m_presentation.mode.get() == PresentationMode::stage; }

bool PhoneToolsAppHost::isScreenLocked() const { return isDesktopScreenLocked(); }

RecorderStatus PhoneToolsAppHost::recorderStatus() const {
    const auto& state = m_presentation.recorder().state();
    return {recorderKind(state.kind), state.count};
}

std::optional<std::string> PhoneToolsAppHost::recorderFailure() const {
    const auto& failure = m_presentation.recorder().failure.get();
    if (!failure)
        return std::nullopt;
    return failure->message;
}

// Empty in two cases: there was no failure, or the failure left no recording behind. A caller that
// needs to tell them apart asks recorderFailure() as well.
std::optional<RecordedProject> PhoneToolsAppHost::keptAfterFailure() const {
    const auto& failure = m_presentation.recorder().failure.get();
    if (!failure || !failure->kept)
        return std::nullopt;
    return RecordedProject{failure->kept->url.string(), failure->kept->duration};
}

std::optional<std::string> PhoneToolsAppHost::recorderWarning() const {
    const auto& warning = m_presentation.recorder().warning.get();
    if (!warning)
        return std::nullopt;
    return warning->message;
}

void PhoneToolsAppHost::clearRecorderFailure() {
    // An already empty failure is left alone, so the property is not set needlessly.
    if (m_presentation.recorder().failure.get())
        m_presentation.recorder().failure.set(std::nullopt);
}

// Reads the recorder's last clip, which is separate from the recording kept by a failure.
std::optional<RecordedProject> PhoneToolsAppHost::lastRecording() const {
    const auto& clip = m_presentation.recorder().lastClip.get();
    if (!clip)
        return std::nullopt;
    return RecordedProject{clip->url.string(), clip->duration};
}

void PhoneToolsAppHost::toggleRecording() { m_presentation.toggleRecording(); }

void PhoneToolsAppHost::flagMoment() {
    // Without a project session there is nothing to mark, and the call does nothing.
    // addKeystroke() keeps the same rule.
    if (ProjectSession* session = m_presentation.recorder().session())
        session->addFlag();
}

void PhoneToolsAppHost::addKeystroke() {
    if (ProjectSession* session = m_presentation.recorder().session())
        session->addKeystroke();
}

ExporterStatus PhoneToolsAppHost::exporterStatus() const {
    const auto& state = m_presentation.exporter().state();
    // The detail has two meanings: the error message after a failure, and the export's location
    // for every other kind. Readers must check the kind before treating it as a path.
    const std::string detail = state.kind == ProjectExporter::State::Kind::failed ? state.message : state.url.string();
    return {exporterKind(state.kind), state.progress, detail};
}

std::optional<PhoneFrame> PhoneToolsAppHost::latestFrame() const {
    const auto& last = m_device.frameHub().lastFrame();
    // There may be no last entry yet, or an entry without a picture; both answer nothing. The
    // result holds its own reference to the frame, so its pixels stay valid after a newer frame
    // arrives.
    if (!last || !last->frame)
        return std::nullopt;
    return phoneFrameOf(last->frame);
}

// The frame is taken by value so that it lives in the coroutine while a worker encodes it. The
// lambda only refers to it, so a reference parameter could dangle once the caller moves on.
Task<std::optional<std::string>> PhoneToolsAppHost::encodeJPEG(PhoneFrame frame, double scale) {
    // The namespace is spelled out because the plain name would find this member function instead
    // of the free one.
    auto encode = [&frame, scale] { return mirovan::encodeJPEG(wrappedImage(frame), scale); };
    co_return co_await runBlocking(m_workers, encode);
}

// The frame is held by value here too, for the wrapped image borrows its pixels until the reader
// has finished.
Task<std::vector<UIElement>> PhoneToolsAppHost::readText(PhoneFrame frame, Size screen) {
    auto read = [&frame, screen] { return readScreenText(wrappedImage(frame), screen); };
    const std::vector<ReadTextLine> lines = co_await runBlocking(m_textReaders, read);
    std::vector<UIElement> elements;
    for (const ReadTextLine& line : lines) {
        UIElement element;
        element.text = line.text;
        // Marks the element as text read from the picture, so that it can be told from elements of
        // a layout dump.
        element.className = UIElement::recognizedTextClass;
        element.bounds = line.bounds;
        elements.push_back(std::move(element));
    }
    co_return elements;
}

Task<std::optional<std::string>> PhoneToolsAppHost::dumpLayout() {
    // A local copy, so the adb settings and serial the worker refers to stay unchanged even if the
    // phone disconnects during the dump.
    const std::optional<AndroidConnection> connection = m_device.activeConnection();
    if (!connection)
        co_return std::nullopt;
    auto dump = [&connection] { return dumpPhoneLayout(connection->adb, connection->device.serial); };
    // No limit is passed, so the default of ten seconds applies, and one of the two general
    // workers can be busy that long.
    co_return co_await runBlocking(m_workers, dump);
}

// The device gets the point in video coordinates, while the listeners get it as fractions of the
// video size. On a 1080 by 2400 video, (270, 1200) is announced as (0.25, 0.5).
void PhoneToolsAppHost::sendTouch(TouchPhase phase, Point point) {
    m_device.sendTouch(touchAction(phase), point.x, point.y);
    const Size size = m_device.videoSize.get();
    // Before the video size is known the division would be by zero, so the touch is still sent but
    // not announced.
    if (size.width > 0 && size.height > 0)
        m_device.physicalTouches.notify({pointerKind(phase), Point{point.x / size.width, point.y / size.height}});
}

Task<void> PhoneToolsAppHost::typeText(std::string text) { return m_device.typeOnStage(std::move(text)); }

void PhoneToolsAppHost::pressKey(PhoneKey key) { m_device.pressKey(key); }

// Gives back the id and name of the app that was opened, or nothing when the device opened none
// for the query.
Task<std::optional<OpenedPhoneApp>> PhoneToolsAppHost::openMatchingApp(std::string query) {
    const std::optional<OpenedApp> opened = co_await m_device.openApp(std::move(query));
    if (!opened)
        co_return std::nullopt;
    co_return OpenedPhoneApp{opened->id, opened->name};
}

Task<void> PhoneToolsAppHost::restartApp(std::string package) { co_await m_device.restartApp(std::move(package)); }

Task<void> PhoneToolsAppHost::refreshForegroundApp() { return m_device.refreshForegroundApp(); }

std::optional<std::string> PhoneToolsAppHost::foregroundPackage() const { return m_device.foregroundPackage().get(); }

Task<void> PhoneToolsAppHost::setAppLanguage(AppLanguage language, std::string package) {
    co_await m_device.setAppLanguage(std::move(language), std::move(package));
}

}  // namespace mirovan
