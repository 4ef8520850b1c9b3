/*
 * Holds the edits of one open recording and leads changes to them along a single path. An edit
 * alters a copy, the old document is recorded for undo, and applyEdits swaps the new one in and
 * brings sound, look, selection, renderer and playhead in line with it. Undo, redo and
 * rewriteHistory enter that path at applyEdits, so they add no undo step of their own. The parts
 * of the editor are wired together in the constructor through callbacks that run on this model.
 * Closing saves first, then ends the running work, and from then on the document no longer
 * changes.
 */
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/model/EditsLoading.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {

namespace {


// NaN counts as different even from another NaN.
bool differs(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

// Returns a reference into the given mix, so callers write straight through it. Any source other
// than the phone is given the voice lane.
AudioLane& laneOf(AudioMix& mix, AudioSource source) {
    return source == AudioSource::phone ? mix.phone : mix.voice;
}

}  // namespace

std::shared_ptr<EditorModel> EditorModel::open(const ProjectBundle& bundle, EditorServices services) {
    ProjectContent content = ProjectContent::load(bundle);
    auto model = std::make_shared<EditorModel>(Passkey{}, bundle, std::move(content), std::move(services));
    // Both calls wait for the finished constructor, since the stored edits are loaded and the
    // pipeline is made only in its body.
    model->m_lookHolder.replace();
    model->rebuildRenderer(false);
    return model;
}

// Many callbacks use parts that are built later, as the clipboard's use m_selecting, so a part's
// constructor may store them but must not call them. m_following and m_picking, however, ask
// m_playback and m_still for values right away, so those two must be declared before them in the
// class: members are built in the order of declaration, not of this list.
EditorModel::EditorModel(Passkey, const ProjectBundle& bundle, ProjectContent content, EditorServices services)
    : m_bundle(bundle),
      m_content(std::move(content)),
      m_services(std::move(services)),
      m_activity(RecordedActivity::of(m_content)),
      m_lookHolder(*this),
      m_clipboard({*this, [this] { return m_selecting.selectedRefs(); },
                   [this](const Uuid& id) { return m_selecting.selectionForBlock(id); },
                   [this](BlockIds ids) { m_selecting.setExtraSelection(std::move(ids)); }}),
      m_selecting({*this, [this] { return m_playback.isPlaying().get(); }, [this] { m_still.schedulePreview(); },
                   [this](const BlockRef& ref) { return timing().outputRange(ref); },
                   [this](const BlockIds& ids) { m_clipboard.editDeleteBlocks(ids); },
                   [this](AudioSource source, bool muted) { editAudioLaneMuted(source, muted); },
                   [this] { music().removeMusic(); }, m_following}),
      m_playback(
          {*this, m_audio, m_pipeline, m_activity.taps, [this] { return timing().selectionRange(); },
           [this](const std::optional<QImage>& image, const StageCamera& camera) { m_still.showFrame(image, camera); },
           [this] { m_still.schedulePreview(); }, [this] { m_still.cancelPreview(); },
           [this] { m_takes.noteTakeFrame(); }}),
      m_still({*this, m_pipeline, m_playback, [this] { return stillOverrides(); }, [this] { rebuildRenderer(false); }}),
      m_following({*this, m_playback.isPlaying(), [this] { m_still.schedulePreview(); }}),
      m_picking({*this, m_playback.isPlaying(), [this] { m_playback.stop(); }, m_pipeline, m_still.shownCamera(),
                 [this](const Rect& rect) { return masks().previewRectForVideo(rect); },
                 [this] { rebuildRenderer(true); }, m_following}),
      m_captions(*this, m_pipeline),
      m_zooms(*this, m_pipeline, m_activity.taps),
      m_takes(*this, m_playback),
      m_phoneMotion({*this, m_playback.isPlaying(), [this](bool reusesLayers) { rebuildRenderer(reusesLayers); }}),
      m_saving(*this) {
    LoadedEdits loaded = loadEdits(m_bundle, m_content);
    m_storedEdits = std::move(loaded.edits);
    // Notes the shape files the loaded document names.
    m_following.evictUnnamedShapeFiles(m_storedEdits, m_history);
    m_saving.opened(loaded.canSave, loaded.problem);
    // m_audio stays null without workers or a mixer, which is why its users test it first. The
    // same goes for m_pipeline below. Parts built earlier were given references to these two
    // pointers, so they see what is filled in here.
    if (m_services.workers && m_services.mixer) {
        m_audio = std::make_unique<EditorAudio>(m_services.main, *m_services.workers, m_content, m_services.mixer,
                                                m_services.makeAudioOutput ? m_services.makeAudioOutput() : nullptr);
        m_audio->rebuild(m_storedEdits);
    }
    if (m_services.makePipeline && m_services.displayLink)
        m_pipeline = m_services.makePipeline(m_content);
}

// The phone motion's callback rebuilds this model's renderer, so it is ended before the members
// go, also when close was never called.
EditorModel::~EditorModel() { m_phoneMotion.cancel(); }

// --- Opening and closing -------------------------------------------------------------

EditorModel::CloseOutcome EditorModel::close(const std::optional<std::filesystem::path>& recoveryFolder) {
    if (m_closed)
        return {};
    CloseOutcome outcome = m_saving.saveForClosing(recoveryFolder);
    // When saving does not let the editor close, nothing has been taken down yet and it stays
    // fully usable.
    if (!outcome.closed)
        return outcome;
    // Set after saving and before the parts are ended, so an edit that one of them still tries to
    // make while ending is dropped instead of changing a document already saved.
    m_closed = true;
    m_takes.endTakeForClosing();
    m_phoneMotion.cancel();
    m_still.cancelDetailChange();
    m_captions.endForClosing();
    m_zooms.endForClosing();
    m_picking.dropRunForClosing();
    m_following.endForClosing();
    if (m_services.maskAnalysis)
        m_services.maskAnalysis->forget(m_bundle.url());
    // A frame still being drawn ends before the editor does: nothing of a closed editor
    // may run on, least of all past a quit, when the application is gone.
    std::vector<std::shared_ptr<FramePlayer>> players;
    // The players are collected before stopping, while playback and preview still name them. The
    // shared pointers keep them alive until the wait below is over.
    if (auto player = m_playback.runningPlayer())
        players.push_back(std::move(player));
    if (m_still.stillPlayer())
        players.push_back(m_still.stillPlayer());
    m_playback.stop();
    m_still.cancelPreview();
    for (const auto& player : players)
        player->waitUntilIdle();
    if (m_audio)
        m_audio->close();
    return outcome;
}

Size EditorModel::canvasSize() const {
    const double w = m_content.meta.placement.stage.width;
    const double h = m_content.meta.placement.stage.height;
    // Fixed aspects keep the stage's shorter side and derive the other from it. A 1200 by 900
    // stage gives m = 900, so widescreen is 1600 by 900, portrait 900 by 1600 (900 / 0.5625),
    // square 900 by 900 and classic 1200 by 900.
    const double m = std::min(w, h);
    switch (m_storedEdits.aspect) {
    case CanvasAspect::free: return {w, h};
    case CanvasAspect::widescreen: return {m * 16 / 9, m};
    case CanvasAspect::portrait: return {m, m / 0.5625};
    case CanvasAspect::square: return {m, m};
    case CanvasAspect::classic: return {m * 4 / 3, m};
    }
    return {w, h};
}

EditorModel::CanvasGeometry EditorModel::canvasGeometry() const {
    const Size canvas = canvasSize();
    // The floor of 1 keeps the aspect from dividing by zero on an empty stage.
    const double height = std::max(1.0, canvas.height);
    return {canvas.width / height, height};
}

std::optional<Size> EditorModel::exportSize(RecordingResolution resolution) const {
    const Size canvas = canvasSize();
    // Written as negations so that NaN is refused along with zero and negative sizes.
    if (!(canvas.width > 0) || !(canvas.height > 0))
        return std::nullopt;
    const double shorter = std::min(canvas.width, canvas.height);
    double factor = m_content.meta.backingScale;
    switch (resolution) {
    case RecordingResolution::window: break;
    // The resolution names the shorter side, whichever way the canvas stands: 1600 by 900 gets the
    // factor 1.2 and becomes 1920 by 1080, while 900 by 1600 becomes 1080 by 1920.
    case RecordingResolution::p1080: factor = 1080 / shorter; break;
    case RecordingResolution::p1440: factor = 1440 / shorter; break;
    case RecordingResolution::p2160: factor = 2160 / shorter; break;
    }
    const double wide = std::round(canvas.width * factor);
    const double high = std::round(canvas.height * factor);
    if (!(wide >= 2) || !(high >= 2))
        return std::nullopt;
    // Both sides are brought down to even numbers, so 1333 by 750 becomes 1332 by 750. The check
    // above refuses sides under 2, which would end up as 0 here.
    return Size{std::floor(wide / 2) * 2, std::floor(high / 2) * 2};
}

double EditorModel::now() const {
    return std::chrono::duration<double>(m_services.main.now().time_since_epoch()).count();
}

// --- Edit pipeline ---------------------------------------------------------------------

void EditorModel::edit(const Key& key, const Change& change) {
    // The change works on a copy, so commit can compare it with the stored document, and a change
    // that alters nothing leaves no undo step.
    ProjectEdits copy = m_storedEdits;
    change(copy);
    commit(key, copy);
}

void EditorModel::commit(const Key& key, const ProjectEdits& after) {
    if (m_closed || after == m_storedEdits)
        return;
    // Recorded before applyEdits, which moves the old document out of m_storedEdits.
    m_history.record(m_storedEdits, key, now());
    m_historyChanged.notify();
    applyEdits(after);
}

void EditorModel::applyEdits(ProjectEdits edits) {
    if (m_closed)
        return;
    // From here until the new edits are moved in, m_storedEdits is in a moved-from state, so
    // nothing called in between may read the document through this model.
    const ProjectEdits old = std::move(m_storedEdits);
    const bool lookChanged = !(edits.look == old.look);
    // Giving the new edits the old look makes one comparison cover everything except the look,
    // including fields added later. A new camera feel, which sits in the look, therefore raises
    // just the look revision, while switching motion blur raises the edits revision.
    ProjectEdits withOldLook = edits;
    withOldLook.look = old.look;
    const bool contentChanged = !(withOldLook == old);
    const bool soundChanged = !(edits.slices == old.slices) || !(edits.audio == old.audio);
    if (!(edits.cameraTakes == old.cameraTakes) || !(edits.slices == old.slices) ||
        edits.webcam.isVisible != old.webcam.isVisible)
        m_still.forgetLastVideo();
    m_storedEdits = std::move(edits);
    // Runs once the new document is in place, because the document and the history together decide
    // which shape files are still named. A mask that only an undo step remembers counts too.
    m_following.evictUnnamedShapeFiles(m_storedEdits, m_history);
    if (contentChanged)
        m_editsRevision.set(m_editsRevision.get() + 1);
    if (lookChanged)
        m_lookRevision.set(m_lookRevision.get() + 1);
    m_saving.documentChanged();
    if (soundChanged && m_audio)
        m_audio->rebuild(m_storedEdits);
    if (lookChanged)
        m_lookHolder.follow();
    pruneSelection(old);
    const Appearance& was = old.look;
    const Appearance& is = m_storedEdits.look;
    // The motion starts from the old look, so the phone can travel from where it was. It is
    // started before the renderer is rebuilt for the new one.
    if (differs(was.stagePhoneScale, is.stagePhoneScale) || differs(was.stagePhoneOffset.x, is.stagePhoneOffset.x) ||
        differs(was.stagePhoneOffset.y, is.stagePhoneOffset.y))
        m_phoneMotion.start(was);
    rebuildRenderer(lookChanged);
    if (lookChanged)
        m_phoneMotion.scheduleLayers();
    // Cutting can shorten the output. With the playhead at 11 s and a new length of 9 s it moves
    // to 9; a playhead still inside stays where it is.
    const double duration = outputDuration();
    if (duration < m_playhead.get())
        setPlayhead(duration);
}

void EditorModel::pruneSelection(const ProjectEdits& old) {
    (void)old;
    m_selecting.pruneSelection();
    // Undoing the addition of a mask, or deleting it, can leave a follow running for an id the
    // document no longer has; such a follow is cancelled.
    if (const auto& tracking = m_following.maskTracking().get();
        tracking && std::none_of(m_storedEdits.masks.begin(), m_storedEdits.masks.end(),
                                 [&](const MaskRegion& mask) { return mask.id == tracking->id; }))
        m_following.cancelMaskTracking();
}

void EditorModel::undo() { stepHistory(false); }
void EditorModel::redo() { stepHistory(true); }

void EditorModel::stepHistory(bool forward) {
    if (m_closed)
        return;
    // The current document is handed over as well, so that the opposite step can return to it.
    // With nothing to step to there is no result, and the document stays as it is.
    auto result = forward ? m_history.redo(m_storedEdits) : m_history.undo(m_storedEdits);
    m_historyChanged.notify();
    if (result)
        applyEdits(std::move(*result));
}

// Applies a change to each undo and redo step as well as to the current document, so stepping
// through the history cannot bring the old state back. The change runs once per version and must
// cope with ones where its target does not exist yet or is already gone.
void EditorModel::rewriteHistory(const Change& change) {
    if (m_closed)
        return;
    for (ProjectEdits& edits : m_history.undoStack)
        change(edits);
    for (ProjectEdits& edits : m_history.redoStack)
        change(edits);
    m_historyChanged.notify();
    ProjectEdits copy = m_storedEdits;
    change(copy);
    // Even when the current document is unchanged, the rewritten steps may name other shape files,
    // so the eviction that applyEdits would have done is still needed.
    if (!(copy == m_storedEdits))
        applyEdits(std::move(copy));
    else
        m_following.evictUnnamedShapeFiles(m_storedEdits, m_history);
}

// --- Specialised edits ---------------------------------------------------------------------

void EditorModel::editAudioLaneMuted(AudioSource source, bool muted) {
    edit(std::nullopt, [&](ProjectEdits& e) { laneOf(e.audio, source).isMuted = muted; });
}
void EditorModel::editAudioLaneVolume(const Key& key, AudioSource source, double volume) {
    // Volumes are held between silence and double: 2.5 is stored as 2. The caller's key lets the
    // history tie the steps of one slider drag together.
    edit(key, [&](ProjectEdits& e) { laneOf(e.audio, source).volume = std::clamp(volume, 0.0, 2.0); });
}
void EditorModel::editAudioLaneEnhances(AudioSource source, bool enhances) {
    edit(std::nullopt, [&](ProjectEdits& e) { laneOf(e.audio, source).enhances = enhances; });
}
void EditorModel::editCameraMode(CameraMode mode) {
    edit(std::nullopt, [&](ProjectEdits& e) { e.cameraMode = mode; });
}
void EditorModel::editCameraFeel(CameraFeel feel) {
    edit(std::nullopt, [&](ProjectEdits& e) { e.look.cameraFeel = feel; });
}
void EditorModel::editMotionBlur(bool on) {
    edit(std::nullopt, [&](ProjectEdits& e) { e.motionBlur = on; });
}
void EditorModel::editRemoveFlag(double recordingTime) {
    edit(std::nullopt, [&](ProjectEdits& e) { e.removedFlags.push_back(recordingTime); });
}
void EditorModel::editTapClicks(bool wanted) {
    // The document stores muting, so the wish is turned round.
    edit(std::nullopt, [&](ProjectEdits& e) { e.audio.clicks.isMuted = !wanted; });
}
void EditorModel::editAspect(CanvasAspect aspect) {
    edit(std::nullopt, [&](ProjectEdits& e) { e.aspect = aspect; });
}

// --- Handles ---------------------------------------------------------------------------------

EditorBlockTiming EditorModel::timing() {
    // Handles such as this one are made anew on each call and refer to the model's own members, so
    // they must not be kept beyond the model's life.
    return EditorBlockTiming({*this, m_playback, m_activity.taps, m_activity.idleRanges, m_selecting.extraSelection(),
                              view.musicDuration, view.revealRequest, view.isPreviewingPauses,
                              [this] { return m_selecting.selectedRefs(); },
                              [this] { return m_selecting.selectedSlice(); }});
}

// The cast only reuses the builder above. The handle comes back const, which limits callers to its
// const methods.
const EditorBlockTiming EditorModel::timing() const { return const_cast<EditorModel&>(*this).timing(); }

EditorWebcamCues EditorModel::webcamCues() {
    return EditorWebcamCues({*this, m_pipeline, m_still.shownCamera(), [this] { return canvasSize(); },
                             [this] { return canvasGeometry().aspect; }});
}

const EditorWebcamCues EditorModel::webcamCues() const { return const_cast<EditorModel&>(*this).webcamCues(); }

EditorMusic EditorModel::music() { return EditorMusic(*this, view.musicDuration); }

const EditorMusic EditorModel::music() const { return const_cast<EditorModel&>(*this).music(); }

EditorMasks EditorModel::masks() { return EditorMasks(*this, m_pipeline, m_playback, m_still, m_picking, m_following); }

const EditorMasks EditorModel::masks() const { return const_cast<EditorModel&>(*this).masks(); }

// --- Playhead ------------------------------------------------------------------------------

void EditorModel::setPlayhead(double time) {
    // The time is stored as given, so callers keep it within the output, as applyEdits does. While
    // playing, the player draws the frames and no still preview is requested.
    m_playhead.set(time);
    if (!m_playback.isPlaying().get())
        m_still.schedulePreview();
}

}  // namespace mirovan
