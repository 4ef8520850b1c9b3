#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/model/EditorAudio.h"
#include "editor/model/EditorBlockTiming.h"
#include "editor/model/EditorCaptions.h"
#include "editor/model/EditorClipboard.h"
#include "editor/model/EditorCore.h"
#include "editor/model/EditorLookHolder.h"
#include "editor/model/EditorMaskFollowing.h"
#include "editor/model/EditorMaskPicking.h"
#include "editor/model/EditorMasks.h"
#include "editor/model/EditorMusic.h"
#include "editor/model/EditorPhoneMotion.h"
#include "editor/model/EditorPlayback.h"
#include "editor/model/EditorSaving.h"
#include "editor/model/EditorSelecting.h"
#include "editor/model/EditorSelection.h"
#include "editor/model/EditorServices.h"
#include "editor/model/EditorStillPreview.h"
#include "editor/model/EditorTakes.h"
#include "editor/model/EditorViewState.h"
#include "editor/model/EditorWebcamCues.h"
#include "editor/model/EditorZooms.h"
#include "editor/model/FramePipeline.h"
#include "editor/model/RecordedActivity.h"
#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/EditHistory.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The model of one project open in an editor window: the loaded recording, the edit
// document with its undo history, and everything the editor's views show or change.
// Main thread only. Every change of the document goes through edit() (or its
// specialisations), which records the old document and hands the new one to
// applyEdits(), the one place where a new document takes effect. saving() saves it 0.4 s
// after the last change, off the main thread, and once more when the editor closes.
//
// Each concern is a part of its own that sees the document through `EditorCore`. Parts
// with state of their own are members (`playback()`, `captions()`, …); the others are
// handles made on each call (`timing()`, `webcamCues()`, `music()`, `masks()`), which hold
// only references. A const model makes its handle over itself cast to non-const: the
// handle is then const and offers only its readings.
class EditorModel final : public std::enable_shared_from_this<EditorModel>, public EditorCore {
    struct Passkey {};

public:
    // Loads the recording (throwing the loader's error unchanged) and the edit document.
    static std::shared_ptr<EditorModel> open(const ProjectBundle& bundle, EditorServices services);
    EditorModel(Passkey, const ProjectBundle& bundle, ProjectContent content, EditorServices services);
    ~EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    // --- Opening and closing -------------------------------------------------------

    const ProjectBundle& bundle() const override { return m_bundle; }
    const EditorServices& services() const override { return m_services; }
    const ProjectContent& content() const override { return m_content; }
    // The taps and idle stretches the recording's log holds.
    const RecordedActivity& activity() const { return m_activity; }

    using CloseOutcome = EditorSaving::CloseOutcome;
    // Saves at once (after the write in flight) and stops every activity. When the save
    // fails, a copy of the document goes to `recoveryFolder` (when given) and is named in
    // `saving().saveError()`; when that fails too, the editor stays open with the error
    // set and nothing stopped. After a successful close nothing changes the document
    // any more.
    CloseOutcome close(const std::optional<std::filesystem::path>& recoveryFolder = std::nullopt);
    bool isClosed() const override { return m_closed; }

    // Output pixel size of an export at that resolution.
    std::optional<Size> exportSize(RecordingResolution resolution) const;
    // The output canvas: aspect (width ÷ height) and height in stage points.
    struct CanvasGeometry {
        double aspect = 1;
        double height = 1;
    };
    CanvasGeometry canvasGeometry() const;

    // --- The edit document and its history ----------------------------------------

    // The stored edit document, written only by applying edits.
    const ProjectEdits& edits() const override { return m_storedEdits; }
    const EditHistory<ProjectEdits>& history() const { return m_history; }
    // The look holder that the inspector's look controls write to; each write is an edit.
    AppearanceSettings& look() { return m_lookHolder.settings(); }
    EditorLookHolder& lookHolder() { return m_lookHolder; }
    const EditorLookHolder& lookHolder() const { return m_lookHolder; }

    // Runs `change` on a copy of the document; an unchanged copy is dropped, else the old
    // document is recorded under `key` (same key within 0.6 s: one undo step) and the
    // copy applied.
    void edit(const Key& key, const Change& change) override;
    // Records `before` and applies `after` unless they are equal: for callers that make
    // their own copy.
    void commit(const Key& key, const ProjectEdits& after) override;
    // Makes a document current without recording it: revisions, save, selection,
    // playhead and the rest follow from here.
    void applyEdits(ProjectEdits edits);
    void undo();
    void redo();
    // Changes every document of the history and the current one, recording nothing.
    void rewriteHistory(const Change& change) override;

    // The specialised edits.
    void editAudioLaneMuted(AudioSource source, bool muted);
    void editAudioLaneVolume(const Key& key, AudioSource source, double volume);
    void editAudioLaneEnhances(AudioSource source, bool enhances);
    void editCameraMode(CameraMode mode);
    void editCameraFeel(CameraFeel feel);
    void editMotionBlur(bool on);
    void editRemoveFlag(double recordingTime);
    void editTapClicks(bool wanted);
    void editAspect(CanvasAspect aspect);

    // --- Observed state ---------------------------------------------------------------

    // Raised when a stored document differs from the previous one in more than its look.
    const Observed<int>& editsRevision() const { return m_editsRevision; }
    // Raised when the look of the stored document changes.
    const Observed<int>& lookRevision() const { return m_lookRevision; }
    // Raised on every replacement of the renderer, so views that show its layout (the
    // phone's place, the zoom limit) follow it.
    const Observed<int>& rendererRevision() const { return m_rendererRevision; }
    // Told after every change of the undo history.
    Signal<>& historyChanged() { return m_historyChanged; }

    const Observed<double>& playhead() const override { return m_playhead; }
    void setPlayhead(double time) override;

    // The selection is selecting()'s: these are the core's way to it.
    const Observed<std::optional<EditorSelection>>& selection() const override { return m_selecting.selection(); }
    void setSelection(std::optional<EditorSelection> selection) override {
        m_selecting.setSelection(std::move(selection));
    }

    EditorViewState view;
    EditorSaving& saving() { return m_saving; }
    const EditorSaving& saving() const { return m_saving; }

    // --- The editor's parts -------------------------------------------------------------

    EditorPlayback& playback() { return m_playback; }
    const EditorPlayback& playback() const { return m_playback; }
    EditorStillPreview& stillPreview() { return m_still; }
    const EditorStillPreview& stillPreview() const { return m_still; }
    EditorPhoneMotion& phoneMotion() { return m_phoneMotion; }
    const EditorPhoneMotion& phoneMotion() const { return m_phoneMotion; }
    EditorSelecting& selecting() { return m_selecting; }
    const EditorSelecting& selecting() const { return m_selecting; }
    EditorClipboard& clipboard() { return m_clipboard; }
    const EditorClipboard& clipboard() const { return m_clipboard; }
    EditorCaptions& captions() { return m_captions; }
    const EditorCaptions& captions() const { return m_captions; }
    EditorZooms& zooms() { return m_zooms; }
    const EditorZooms& zooms() const { return m_zooms; }
    EditorTakes& takes() { return m_takes; }
    const EditorTakes& takes() const { return m_takes; }
    // Picking a mask in the preview, and following masks through the recording.
    EditorMaskPicking& picking() { return m_picking; }
    const EditorMaskPicking& picking() const { return m_picking; }
    EditorMaskFollowing& following() { return m_following; }
    const EditorMaskFollowing& following() const { return m_following; }
    // Handles: moves, trims, snap points and pauses; webcam cues; the song; adding,
    // selecting and reshaping masks.
    EditorBlockTiming timing();
    const EditorBlockTiming timing() const;
    EditorWebcamCues webcamCues();
    const EditorWebcamCues webcamCues() const;
    EditorMusic music();
    const EditorMusic music() const;
    EditorMasks masks();
    const EditorMasks masks() const;

    // --- The renderer and the sound -----------------------------------------------------

    EditorAudio* audio() { return m_audio.get(); }
    // The document as the preview draws it now: with the phone where its spring is.
    ProjectEdits renderedEdits() const;
    // True while stopped with a zoom or mask selected or a mask being picked: the preview
    // shows the whole stage.
    bool editingStateChanged() const;
    // The current renderer's phone placement and largest zoom; none without a renderer.
    std::optional<PhonePlacement> placement() const;
    std::optional<double> zoomLimit() const;

private:
    // The still preview holds the camera at rest and rings the selected mask while a block
    // is edited, and leaves out the mask being followed.
    EditingOverrides stillOverrides() const;
    void rebuildRenderer(bool reusesLayers);
    void stepHistory(bool forward);
    void pruneSelection(const ProjectEdits& old);
    double now() const override;
    std::weak_ptr<const void> lifetime() const override { return weak_from_this(); }
    Size canvasSize() const;

    const ProjectBundle m_bundle;
    const ProjectContent m_content;
    EditorServices m_services;
    const RecordedActivity m_activity;

    ProjectEdits m_storedEdits;
    EditHistory<ProjectEdits> m_history;
    EditorLookHolder m_lookHolder;
    EditorClipboard m_clipboard;

    Observed<int> m_editsRevision{0};
    Observed<int> m_lookRevision{0};
    Observed<int> m_rendererRevision{0};
    Signal<> m_historyChanged;
    Observed<double> m_playhead{0};
    // Made before the parts that read the selection and after the clipboard, which reaches
    // it only through callbacks; it reaches playback and the preview the same way.
    EditorSelecting m_selecting;

    std::unique_ptr<EditorAudio> m_audio;
    std::unique_ptr<FramePipeline> m_pipeline;
    EditorPlayback m_playback;
    EditorStillPreview m_still;
    EditorMaskFollowing m_following;
    EditorMaskPicking m_picking;

    EditorCaptions m_captions;
    EditorZooms m_zooms;

    EditorTakes m_takes;

    EditorPhoneMotion m_phoneMotion;

    bool m_closed = false;
    EditorSaving m_saving;
};

}  // namespace mirovan
