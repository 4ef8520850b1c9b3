#include "presenting/PresentationController.h"

#include <stdexcept>

#include "device/viewer/DeviceViewerModel.h"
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
    m_recorder = std::make_unique<StageRecorder>([this](bool active) { recordingActiveChanged(active); });
    m_exporter = std::make_unique<ProjectExporter>(m_services.exporting, m_services.onExportFinished);
    m_stageSizer = std::make_unique<StagePhoneSizer>(m_services.appearance, kPhoneSizeStep, kSmallestPhone,
                                                     kLargestPhone);
    m_recordingSource = std::make_unique<StageRecordingSource>(
        m_services.device, m_services.appearance, m_services.wallpaper, m_services.frames, *m_stageCamera,
        m_services.ambient, [this] { return isPhonePresent(); });
    m_escapeMonitor = std::make_unique<EscapeKeyMonitor>([this] { return handleEscape(); });
}

PresentationController::~PresentationController() = default;

bool PresentationController::isBusy() const {
    return isFullScreen() || isPresentingInWindow() || m_recorder->state() != StageRecorder::State::idle;
}

void PresentationController::perform(const StageCommand& command) {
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
