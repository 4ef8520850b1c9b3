#include "presenting/PresentationController.h"

#include <stdexcept>

#include "app/WallpaperProvider.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/DeviceFrameService.h"
#include "platform/qt/ShowInFiles.h"
#include "platform/qt/StandardFolders.h"
#include "platform/qt/Trash.h"
#include "video/VideoFrameHub.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/Log.h"
#include "presenting/PresentationCanvasView.h"

namespace mirovan {
namespace {

const LogCategory kLog("PresentationController");

// The step and range of the stage phone-size commands on the look's stagePhoneScale.
constexpr double kPhoneSizeStep = 0.05;
constexpr double kSmallestPhone = 0.5;
constexpr double kLargestPhone = 0.95;

const char* commandName(StageCommand::Kind kind) {
    static constexpr const char* names[] = {
        "shot",        "updateShot",      "cue",            "toggleZoom",    "zoomIn",
        "zoomOut",     "togglePhone",     "showPhone",      "hidePhone",     "toggleRecording",
        "pauseRecording", "flagRecording", "saveStill",
    };
    return names[static_cast<int>(kind)];
}

}  // namespace

PresentationController::PresentationController(Services services) : m_services(std::move(services)) {
    if (!m_services.onExportFinished)
        throw std::invalid_argument("PresentationController needs an export-finished handler");
    if (!m_services.displayLink)
        throw std::invalid_argument("PresentationController needs display links");
    m_stageCamera = std::make_unique<StageCameraController>(m_services.executor, m_services.displayLink);
    if (!m_services.sendEvent)
        throw std::invalid_argument("PresentationController needs an event sender");
    m_recorder = std::make_unique<StageRecorder>(StageRecorder::Services{
        // The recording clock is the main executor's steady clock, the host clock that the
        // microphone and the camera stamp their media with.
        RecordingServices{m_services.executor, m_services.phoneFeed, m_services.captureDevices,
                          m_services.displayLink,
                          [&executor = m_services.executor] {
                              return Seconds(executor.now().time_since_epoch()).count();
                          }},
        StandardFolders::movies,
        StandardFolders::pictures,
        m_services.sendEvent,
        [](const std::filesystem::path& path) { showInFiles(path); },
        moveToTrash,
        Date::now,
        [this](bool active) { recordingActiveChanged(active); },
    });
    m_exporter = std::make_unique<ProjectExporter>(m_services.exporting, m_services.onExportFinished);
    m_stageSizer = std::make_unique<StagePhoneSizer>(m_services.appearance, kPhoneSizeStep, kSmallestPhone,
                                                     kLargestPhone);
    DeviceViewerModel& device = m_services.device;
    AppearanceSettings& appearance = m_services.appearance;
    m_recordingSource = std::make_unique<StageRecordingSource>(LiveStage{
        [camera = m_stageCamera.get()] { return camera->displayed.get(); },
        [this] { return isPhonePresent(); },
        [&device] { return device.state.get().isStreaming(); },
        [&appearance] { return appearance.value(); },
        [&device]() -> std::optional<VideoFrameRef> {
            const auto& last = device.frameHub().lastFrame();
            return last ? std::optional(last->frame) : std::nullopt;
        },
        [&device] { return device.videoSize.get(); },
        [&device, &frames = m_services.frames](const Appearance& look) {
            return frames.resolvedFrame(FrameViewerState{false, device.videoSize.get()}, look);
        },
        // The wallpaper and the live ambient background are not built yet.
        [] { return BackgroundPictures{}; },
        [](const Appearance&, const RecordingScene&) { return std::vector<AmbientOverlay>{}; },
    });
    m_escapeMonitor = std::make_unique<EscapeKeyMonitor>([this] { return handleEscape(); });
}

PresentationController::~PresentationController() = default;

bool PresentationController::isBusy() const {
    return isFullScreen() || isPresentingInWindow() || m_recorder->state().kind != StageRecorder::State::Kind::idle;
}

void PresentationController::toggleRecording() {
    if (m_recorder->state().kind != StageRecorder::State::Kind::idle) {
        m_recorder->stop(true);
        return;
    }
    const Appearance& look = m_services.appearance.value();
    // No stage window hands its backing scale in yet.
    m_recorder->start(*m_recordingSource, look.recordingCountdown, look.recordsVoice, look.recordsWebcam,
                      look.webcamDeviceID, 2);
}

void PresentationController::perform(const StageCommand& command) {
    switch (command.kind) {
    case StageCommand::Kind::toggleRecording: toggleRecording(); return;
    case StageCommand::Kind::pauseRecording: m_recorder->togglePause(); return;
    case StageCommand::Kind::flagRecording:
        if (ProjectSession* session = m_recorder->session())
            session->addFlag();
        return;
    case StageCommand::Kind::saveStill:
        m_recorder->saveScreenshot(*m_recordingSource, m_services.appearance.value().exportResolution, 2);
        return;
    default: break;
    }
    kLog.info("stage command {} {} received; the stage cannot run it yet", commandName(command.kind),
             command.number);
}

void PresentationController::livePress(std::optional<Point> at) {
    const Appearance& look = m_services.appearance.value();
    if (!look.liveAutoZoom || mode() != PresentationMode::stage)
        return;
    if (!m_liveAutoZoom)
        m_liveAutoZoom = std::make_unique<LiveAutoZoom>(m_services.executor, *m_stageCamera);
    m_liveAutoZoom->press(at, look.zoomDepth);
}

void PresentationController::liveMove(Point to) {
    if (m_liveAutoZoom && m_services.appearance.value().liveAutoZoom && mode() == PresentationMode::stage)
        m_liveAutoZoom->move(to);
}

void PresentationController::liveRelease() {
    if (m_liveAutoZoom && m_services.appearance.value().liveAutoZoom && mode() == PresentationMode::stage)
        m_liveAutoZoom->release();
}

bool PresentationController::handleEscape() {
    // Not typing on the phone, not floating and not full screen: nothing to leave.
    return false;
}

void PresentationController::recordingActiveChanged(bool active) {
    m_services.device.setIsQuiet(active && m_services.appearance.value().silencesNotificationsWhileRecording);
}

std::unique_ptr<QWidget> PresentationController::makePresentationContent() {
    return std::make_unique<PresentationCanvasView>(*this);
}

}  // namespace mirovan
