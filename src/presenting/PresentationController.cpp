#include "presenting/PresentationController.h"

#include "device/viewer/DeviceViewerModel.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory log("PresentationController");

const char* commandName(StageCommand::Kind kind) {
    static constexpr const char* names[] = {
        "shot",        "updateShot",      "cue",            "toggleZoom",    "zoomIn",
        "zoomOut",     "togglePhone",     "showPhone",      "hidePhone",     "toggleRecording",
        "pauseRecording", "flagRecording", "saveStill",
    };
    return names[static_cast<int>(kind)];
}

}  // namespace

PresentationController::PresentationController(std::unique_ptr<StageCameraController> stageCamera,
                                               std::unique_ptr<StageRecorder> recorder,
                                               std::unique_ptr<ProjectExporter> exporter,
                                               DeviceViewerModel& device, AppearanceSettings& appearance,
                                               WallpaperProvider& wallpaper, DeviceFrameService& frames)
    : m_stageCamera(std::move(stageCamera)),
      m_recorder(std::move(recorder)),
      m_exporter(std::move(exporter)),
      m_device(device),
      m_appearance(appearance),
      m_wallpaper(wallpaper),
      m_frames(frames) {}

PresentationController::~PresentationController() = default;

bool PresentationController::isBusy() const {
    return isFullScreen() || isPresentingInWindow() || m_recorder->state() != StageRecorder::State::idle;
}

void PresentationController::perform(const StageCommand& command) {
    log.info("stage command {} {} received; the stage cannot run it yet", commandName(command.kind),
             command.number);
}

bool PresentationController::handleEscape() {
    // Not typing on the phone, not floating and not full screen: nothing to leave.
    return false;
}

void PresentationController::recordingActiveChanged(bool active) {
    m_device.setIsQuiet(active && m_appearance.value().silencesNotificationsWhileRecording);
}

}  // namespace mirovan
