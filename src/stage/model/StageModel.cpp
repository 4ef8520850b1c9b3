/*
 * Turns commands from keys, buttons and windows into changes of the look, the stage camera, the
 * recorder and the device. Most commands first test the presentation mode, then read the current
 * look and hand the work to one of the parts built in the constructor. The look is changed through
 * AppearanceSettings::update, while the presenting state lives in the observed members. Window
 * work goes to m_presenting, which may be null, so it is tested before each use. Shot and cue
 * numbers count from 1 and are checked before they index a list.
 */
#include "stage/model/StageModel.h"

#include <algorithm>
#include <stdexcept>

#include "analysis/taps/TapEffects.h"
#include "device/viewer/DeviceFrameViewer.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/LiveAmbientOverlays.h"
#include "model/project/recording/Date.h"
#include "model/look/AppearanceSettings.h"
#include "device/android/PhoneKeyInput.h"
#include "platform/qt/ShowInFiles.h"
#include "platform/qt/StandardFolders.h"
#include "platform/qt/Trash.h"
#include "services/WallpaperProvider.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

// Each required procedure is tested before the part that takes it is built, so a missing one
// throws here and not at its first call. No windows are attached yet: m_presenting stays null
// until setPresenting().
StageModel::StageModel(Services services) : m_services(std::move(services)) {
    if (!m_services.onExportFinished)
        throw std::invalid_argument("StageModel needs an export-finished handler");
    if (!m_services.displayLink)
        throw std::invalid_argument("StageModel needs display links");
    m_stageCamera = std::make_unique<StageCameraController>(m_services.executor, m_services.displayLink);
    if (!m_services.sendEvent)
        throw std::invalid_argument("StageModel needs an event sender");
    m_recorder = std::make_unique<StageRecorder>(StageRecorder::Services{
        // The recording clock is the main executor's steady clock, the host clock that the
        // microphone and the camera stamp their media with.
        RecordingServices{m_services.executor, m_services.phoneFeed, m_services.captureDevices,
                          m_services.displayLink,
                          [&executor = m_services.executor] {
                              return Seconds(executor.now().time_since_epoch()).count();
                          },
                          [&background = m_services.exporting.background](const std::vector<TouchGesture>& gestures,
                                                                          const ProjectContent& content) {
                              return classifyTapEffectsOn(background, gestures, content);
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
    m_stageSizer = std::make_unique<StagePhoneSizer>(m_services.appearance);
    // The wallpaper is held by reference and asked for its picture when the source calls, so no
    // picture is fixed at construction.
    m_backgroundPictures =
        std::make_unique<BackgroundPictureSource>([&wallpaper = m_services.wallpaper] { return wallpaper.picture(); });
    DeviceViewerModel& device = m_services.device;
    AppearanceSettings& appearance = m_services.appearance;
    // These procedures read the live state at the time of each call; none holds a snapshot. The
    // raw camera pointer stays valid because m_stageCamera is declared before m_recordingSource
    // and so is destroyed after it. Recording takes the camera's displayed value, while the shot
    // and zoom commands below work with its target.
    m_recordingSource = std::make_unique<StageRecordingSource>(LiveStage{
        [camera = m_stageCamera.get()] { return camera->displayed.get(); },
        [this] { return isPhonePresent.get(); },
        [&device] { return device.state.get().isStreaming(); },
        [&appearance] { return appearance.value(); },
        [&device]() -> std::optional<VideoFrameRef> {
            // There is no last frame until the hub has received one, and the answer is then
            // nullopt.
            const auto& last = device.frameHub().lastFrame();
            return last ? std::optional(last->frame) : std::nullopt;
        },
        [&device] { return device.videoSize.get(); },
        [&device, &frames = m_services.frames](const Appearance& look) {
            return frames.resolvedFrame(frameViewerOf(device), look);
        },
        [this](const Appearance& look) { return m_backgroundPictures->pictures(look); },
        [this](const Appearance& look, const RecordingScene& scene) {
            std::vector<AmbientOverlay> overlays =
                liveMotionOverlays(look, scene, Date::now().secondsSinceReferenceDate);
            for (AmbientOverlay& overlay : liveAmbientOverlays(look, scene, m_services.ambient, isPhonePresent.get()))
                overlays.push_back(std::move(overlay));
            return overlays;
        },
    });
}

StageModel::~StageModel() = default;

// The order settles which target wins when several flags are set: with both the window and full
// screen on, the answer is shareOnCall.
std::optional<PresentationTarget> StageModel::activeTarget() const {
    if (isPresentingInWindow.get())
        return PresentationTarget::shareOnCall;
    if (isFullScreen.get())
        return PresentationTarget::fullScreen;
    if (mode.get() == PresentationMode::floating)
        return PresentationTarget::floatPhone;
    return std::nullopt;
}

// While something is presented, only that target is available, so its button can still end it: in
// full screen, fullScreen gives true and the other two false. With nothing presented, floating
// also needs an idle recorder, because floatPhone() stops a recording.
bool StageModel::isAvailable(PresentationTarget target) const {
    if (const auto active = activeTarget())
        return *active == target;
    if (target == PresentationTarget::floatPhone)
        return m_recorder->state().kind == StageRecorder::State::Kind::idle;
    return true;
}

// Floating does not count as busy: with the phone floating and the recorder idle this is false.
bool StageModel::isBusy() const {
    return isFullScreen.get() || isPresentingInWindow.get() ||
           m_recorder->state().kind != StageRecorder::State::Kind::idle;
}

// Without attached windows there is no screen to ask, so a scale of 2 is assumed.
double StageModel::backingScale() const { return m_presenting ? m_presenting->backingScale() : 2.0; }

void StageModel::toggleRecording() {
    // Tested before the mode, so a recording can be stopped from any mode. Any state but idle
    // takes this path, so a second call while a start is still under way stops it instead of
    // starting another.
    if (m_recorder->state().kind != StageRecorder::State::Kind::idle) {
        m_recorder->stop(true);
        return;
    }
    if (!isOnStage())
        return;
    const Appearance& look = m_services.appearance.value();
    m_recorder->start(*m_recordingSource, look.recordingCountdown, look.recordsVoice, look.recordsWebcam,
                      look.webcamDeviceID, backingScale());
}

void StageModel::presentInWindow() {
    if (m_presenting)
        m_presenting->togglePresentationWindow();
}

void StageModel::toggleFullScreen() {
    if (m_presenting)
        m_presenting->toggleStageFullScreen();
}

// One Escape ends one thing: if typing is active it is used up here and the presentation stays. If
// typing was on but the phone can no longer take keys, isTypingActive() clears the flag and Escape
// goes on to the windows.
bool StageModel::handleEscape() {
    if (isTypingActive()) {
        isTypingOnPhone = false;
        return true;
    }
    return m_presenting && m_presenting->endPresentingForEscape();
}

void StageModel::togglePhone() {
    if (isOnStage())
        isPhonePresent.setNotifying(!isPhonePresent.get());
}

void StageModel::toggleFloatingControls() {
    // The value is changed first, so the windows are told the new one.
    areFloatingControlsVisible = !areFloatingControlsVisible.get();
    if (m_presenting)
        m_presenting->floatingControlsShownChanged(areFloatingControlsVisible.get());
}

// The choice is stored in the look even when no windows are attached to act on it.
void StageModel::setAlwaysOnTop(bool onTop) {
    m_services.appearance.update([onTop](Appearance& look) { look.alwaysOnTop = onTop; });
    if (m_presenting)
        m_presenting->alwaysOnTopChanged(onTop);
}

void StageModel::toggleAlwaysOnTop() { setAlwaysOnTop(!m_services.appearance.value().alwaysOnTop); }

// The answer depends on whether a floating phone offers its own sizing at this moment, so ask
// again for each command and do not keep the reference.
PhoneSizing& StageModel::phoneSizing() {
    if (PhoneSizing* floating = m_presenting ? m_presenting->floatingPhoneSizing() : nullptr)
        return *floating;
    return *m_stageSizer;
}

// The guards leave the stage as the only starting point. The recording is stopped while the mode
// is still stage; then the mode changes, the camera goes back to a zoom of 1, and the floating
// window is shown last, when the model already describes the new state.
void StageModel::floatPhone() {
    if (!m_presenting || !isOnStage() || isFullScreen.get() || isPresentingInWindow.get())
        return;
    // No recording goes on with the stage it records hidden.
    m_recorder->stop(true);
    mode = PresentationMode::floating;
    m_services.sendEvent("presentation_started", {{"mode", std::string("floating")}});
    m_stageCamera->zoomTo(true, 1);
    // The notifying setter tells observers even if the phone was already present.
    isPhonePresent.setNotifying(true);
    m_presenting->showFloatingPhone();
}

void StageModel::stopFloating() {
    if (mode.get() != PresentationMode::floating)
        return;
    // Set before the window closes, so a call back into stopFloating() during the closing returns
    // at the test above.
    mode = PresentationMode::stage;
    if (m_presenting)
        m_presenting->closeFloatingPhone();
}

// Typing needs all three: a phone that is not a mirrored iPhone, an open session, and a running
// stream.
bool StageModel::canTypeOnPhone() const {
    const DeviceViewerModel& device = m_services.device;
    return !device.isMirroringIPhone.get() && device.hasSession() && device.state.get().isStreaming();
}

// Turning typing off works in any state; turning it on needs a phone that can take keys, else the
// flag stays false.
void StageModel::toggleTyping() { isTypingOnPhone = !isTypingOnPhone.get() && canTypeOnPhone(); }

// Not a plain query: it clears isTypingOnPhone when the phone has stopped taking keys, which also
// notifies whoever observes the flag.
bool StageModel::isTypingActive() {
    if (!isTypingOnPhone.get())
        return false;
    if (canTypeOnPhone())
        return true;
    isTypingOnPhone = false;
    return false;
}

void StageModel::sendTypedKey(const PhoneKeyInput& key) {
    // Handled before the check on the phone, so typing can be ended after the stream is gone.
    if (std::holds_alternative<PhoneKeyInput::Stop>(key.value)) {
        isTypingOnPhone = false;
        return;
    }
    if (!canTypeOnPhone())
        return;
    if (const auto* code = std::get_if<PhoneKeyInput::Key>(&key.value))
        m_services.device.sendKeyCode(code->code);
    else if (const auto* text = std::get_if<PhoneKeyInput::Text>(&key.value))
        m_services.device.typeText(text->characters);
}

void StageModel::pasteToPhone(const std::string& text) {
    if (canTypeOnPhone())
        m_services.device.pasteText(text);
}

void StageModel::perform(const StageCommand& command) {
    using Kind = StageCommand::Kind;
    // Cues act on the device and not on the stage, so they come before the stage test and also
    // work while the phone floats.
    if (command.kind == Kind::cue) {
        playCue(command.number);
        return;
    }
    if (!isOnStage())
        return;
    const double depth = m_services.appearance.value().zoomDepth;
    // Decisions use the zoom the camera is heading for, not the displayed one. With a depth of
    // 1.8, a target of 1 toggles to 1.8 and a target of 1.8 toggles to 1; zoomIn at a target of
    // 1.8 does nothing.
    const double target = m_stageCamera->camera.get().zoom;
    switch (command.kind) {
    case Kind::shot: goToShot(command.number); return;
    case Kind::updateShot: updateShot(command.number); return;
    case Kind::toggleZoom: zoomTo(target > 1 ? 1 : depth); return;
    case Kind::zoomIn:
        if (target <= 1)
            zoomTo(depth);
        return;
    case Kind::zoomOut:
        if (target > 1)
            zoomTo(1);
        return;
    case Kind::togglePhone: togglePhone(); return;
    case Kind::showPhone: isPhonePresent = true; return;
    case Kind::hidePhone: isPhonePresent = false; return;
    case Kind::toggleRecording: toggleRecording(); return;
    case Kind::pauseRecording: m_recorder->togglePause(); return;
    case Kind::flagRecording:
        if (ProjectSession* session = m_recorder->session())
            session->addFlag();
        return;
    case Kind::saveStill: saveScreenshot(); return;
    // Not reached, as cues return before the switch.
    case Kind::cue: return;
    }
}

void StageModel::zoomTo(double zoom) { m_stageCamera->zoomTo(true, zoom); }

// Cue 3 is at index 2; 0, or a number past the end of the list, does nothing.
void StageModel::playCue(int number) {
    const auto& cues = m_services.appearance.value().cues;
    if (number >= 1 && number <= static_cast<int>(cues.size()))
        m_services.device.performCue(cues[static_cast<size_t>(number - 1)].action);
}

// Takes the camera's target, so a shot saved in the middle of a zoom records where the view will
// end, together with the phone's place and size from the look.
Shot StageModel::currentShot() const {
    const StageCamera& target = m_stageCamera->camera.get();
    const Appearance& look = m_services.appearance.value();
    return Shot{target.zoom, target.focus, look.stagePhoneOffset, look.stagePhoneScale};
}

// A number out of range or an empty slot leaves everything as it is, including activeShot.
void StageModel::goToShot(int number) {
    const auto& shots = m_services.appearance.value().shots;
    if (number < 1 || number > Appearance::kShotSlots || number > static_cast<int>(shots.size()) ||
        !shots[static_cast<size_t>(number - 1)])
        return;
    // A copy, because the update below changes the look that `shots` refers to.
    const Shot shot = *shots[static_cast<size_t>(number - 1)];
    m_services.appearance.update([&shot](Appearance& look) {
        look.stagePhoneOffset = shot.phoneOffset;
        look.stagePhoneScale = shot.phoneScale;
    });
    isPhonePresent = true;
    // A stored zoom of 1 or less becomes the whole stage, centred at 0.5, 0.5.
    const double zoom = shot.zoom > 1 ? shot.zoom : 1;
    Point focus{0.5, 0.5};
    if (shot.zoom > 1) {
        // At zoom z the view spans 1/z of the stage, so its centre must stay half of that from
        // each edge. At zoom 2 the margin is 0.25, and a focus of 0.1, 0.9 becomes 0.25, 0.75. A
        // zoom above 1 keeps the margin under 0.5, so the bounds given to clamp are in order.
        const double margin = 1 / (2 * zoom);
        focus = Point{std::clamp(shot.focus.x, margin, 1 - margin), std::clamp(shot.focus.y, margin, 1 - margin)};
    }
    m_stageCamera->anchor.reset();
    // A zoomed shot locks the camera; a shot of the whole stage unlocks it.
    m_stageCamera->isLocked = shot.zoom > 1;
    m_stageCamera->setTarget(focus.x, focus.y, zoom);
    activeShot = number;
}

// Overwrites the slot whether or not it holds a shot, unlike saveShot(), which fills only an empty
// one.
void StageModel::updateShot(int number) {
    const Shot shot = currentShot();
    if (number < 1 || number > Appearance::kShotSlots ||
        number > static_cast<int>(m_services.appearance.value().shots.size()))
        return;
    m_services.appearance.update([&](Appearance& look) { look.shots[static_cast<size_t>(number - 1)] = shot; });
    activeShot = number;
}

void StageModel::saveShot() {
    const Shot shot = currentShot();
    const Appearance& look = m_services.appearance.value();
    // A shot equal to a stored one is not saved again, and activeShot keeps its value.
    if (std::any_of(look.shots.begin(), look.shots.end(), [&](const auto& slot) { return slot && *slot == shot; }))
        return;
    const auto slot = look.firstEmptyShotSlot();
    if (!slot)
        return;
    // Slot numbers count from 1: slot 4 is written at index 3. With no empty slot the method has
    // already returned.
    m_services.appearance.update([&](Appearance& changed) { changed.shots[static_cast<size_t>(*slot - 1)] = shot; });
    activeShot = *slot;
}

void StageModel::useStandardShots() {
    const Appearance& look = m_services.appearance.value();
    // Worked out in full before the update, from the present phone frame, depth, offset and scale.
    const auto standard =
        Shot::defaultShots(stagePhoneFrame, look.zoomDepth, look.stagePhoneOffset, look.stagePhoneScale);
    m_services.appearance.update([&](Appearance& changed) {
        // Bounded by both lists, so slots past the standard shots keep what they hold.
        for (size_t i = 0; i < standard.size() && i < changed.shots.size(); ++i)
            changed.shots[i] = standard[i];
    });
    // The slots now hold other shots, so the earlier number may no longer name the one in view.
    activeShot = std::nullopt;
}

void StageModel::moveShot(int from, int to) {
    m_services.appearance.update([&](Appearance& look) { look.moveShot(from, to); });
    // Moving can give the active shot another number, so none is marked.
    activeShot = std::nullopt;
}

void StageModel::zoomKey(bool pressed, bool lock) {
    if (!isOnStage())
        return;
    // The depth is needed only for the press; the release passes nothing.
    if (pressed)
        m_stageCamera->zoomKeyDown(lock, m_services.appearance.value().zoomDepth);
    else
        m_stageCamera->zoomKeyUp();
}

// Goes through perform(), so it shares the stage test and the choice of zoom with the command.
void StageModel::toggleZoom() { perform(StageCommand::simple(StageCommand::Kind::toggleZoom)); }

void StageModel::scalePhone(double factor) {
    // The factor is relative to the present scale: 1.5 at a scale of 0.8 asks for 1.2.
    m_stageSizer->setScale(factor * m_services.appearance.value().stagePhoneScale);
}

void StageModel::saveScreenshot() {
    if (isOnStage())
        m_recorder->saveScreenshot(*m_recordingSource, m_services.appearance.value().exportResolution, backingScale());
}

ExportSettings StageModel::exportSettings() const {
    const Appearance& look = m_services.appearance.value();
    return ExportSettings{look.exportFrameRate, look.exportResolution, look.exportFormat};
}

void StageModel::exportClip(std::optional<ExportPreset> preset) {
    // Held as a copy, so a later change of lastClip does not affect this export.
    const std::optional<RecordedClip> clip = m_recorder->lastClip.get();
    if (!clip)
        return;
    ExportSettings settings = exportSettings();
    // The preset is applied on top of the look's settings, and the result is written back before
    // the export starts, so the next export without a preset uses the same choices.
    if (preset) {
        settings = applied(*preset, settings);
        m_services.appearance.update([&settings](Appearance& look) {
            look.exportFrameRate = settings.frameRate;
            look.exportResolution = settings.resolution;
            look.exportFormat = settings.format;
        });
    }
    m_exporter->exportProject(ProjectBundle(clip->url), std::nullopt, settings, m_services.frames,
                              *m_backgroundPictures);
}

// A press makes the auto zoom when it is first needed; moves and releases do not, so they do
// nothing until a press has come while the setting is on.
void StageModel::livePress(std::optional<Point> at) {
    const Appearance& look = m_services.appearance.value();
    if (!look.liveAutoZoom || !isOnStage())
        return;
    if (!m_liveAutoZoom)
        m_liveAutoZoom = std::make_unique<LiveAutoZoom>(m_services.executor, *m_stageCamera);
    m_liveAutoZoom->press(at, look.zoomDepth);
}

void StageModel::liveMove(Point to) {
    if (m_liveAutoZoom && m_services.appearance.value().liveAutoZoom && isOnStage())
        m_liveAutoZoom->move(to);
}

void StageModel::liveRelease() {
    if (m_liveAutoZoom && m_services.appearance.value().liveAutoZoom && isOnStage())
        m_liveAutoZoom->release();
}

void StageModel::recordingActiveChanged(bool active) {
    // When a recording ends this passes false whatever the setting says, so switching the setting
    // off during a recording cannot leave the device quiet.
    m_services.device.setIsQuiet(active && m_services.appearance.value().silencesNotificationsWhileRecording);
}

}  // namespace mirovan
