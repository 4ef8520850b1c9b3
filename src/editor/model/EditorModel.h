#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <QImage>

#include "analysis/install/SmartMaskSetup.h"
#include "analysis/speech/Transcriber.h"
#include "editor/model/EditorAudio.h"
#include "editor/model/EditorCore.h"
#include "editor/model/EditorMaskFollowing.h"
#include "editor/model/EditorMaskPicking.h"
#include "editor/model/EditorMasks.h"
#include "editor/model/EditorPhoneMotion.h"
#include "editor/model/EditorPlayback.h"
#include "editor/model/EditorSelection.h"
#include "editor/model/EditorServices.h"
#include "editor/model/EditorStillPreview.h"
#include "editor/model/EditorTakes.h"
#include "editor/model/EditsSaver.h"
#include "editor/model/FramePipeline.h"
#include "editor/model/MaskAnalysis.h"
#include "editor/model/MaskPicking.h"
#include "editor/model/MaskTracking.h"
#include "editor/model/MorphPhone.h"
#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "model/look/AppearanceSettings.h"
#include "model/look/CameraSpring.h"
#include "model/look/RecordingOptions.h"
#include "model/look/StageCamera.h"
#include "model/mask/MaskPromptRuns.h"
#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/EditHistory.h"
#include "model/project/edit/EditOperations.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/recording/TapEvent.h"
#include "platform/core/DisplayLinkDriver.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// The model of one project open in an editor window: the loaded recording, the edit
// document with its undo history, and everything the editor's views show or change.
// Main thread only. Every change of the document goes through edit() (or its
// specialisations), which records the old document and hands the new one to
// applyEdits(), the one place where a new document takes effect. The document is saved
// 0.4 s after the last change, off the main thread, and once more when the editor closes.
class EditorModel : public std::enable_shared_from_this<EditorModel>, public EditorCore {
    struct Passkey {};

public:
    static constexpr double kSaveDelay = 0.4;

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
    const std::vector<TapEvent>& taps() const { return m_taps; }
    const std::vector<LiveSamples::TimeRange>& idleRanges() const { return m_idleRanges; }
    const std::string& webcamDeviceID() const { return m_webcamDeviceID; }

    struct CloseOutcome {
        bool closed = true;
        // When the last save failed: where a copy of the document was written instead.
        std::optional<std::filesystem::path> recoveryCopy;
    };
    // Saves at once (after the write in flight) and stops every activity. When the save
    // fails, a copy of the document goes to `recoveryFolder` (when given) and is named in
    // `saveError`; when that fails too, the editor stays open with `saveError` set and
    // nothing stopped. After a successful close nothing changes the document any more.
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
    // The canvas aspect a camera bubble gesture works in: the drawn picture's, so the
    // bubble stays under the pointer; the canvas's until there is a renderer.
    double bubbleCanvasAspect() const;

    // --- The edit document and its history ----------------------------------------

    // The stored edit document, written only by applying edits.
    const ProjectEdits& edits() const override { return m_storedEdits; }
    const EditHistory<ProjectEdits>& history() const { return m_history; }
    // The look holder that the inspector's look controls write to; each write is an edit.
    AppearanceSettings& look() { return *m_look; }
    // Counts the holders made so far: views bound to an older one build themselves anew.
    int lookHolderCount() const { return m_lookHolderCount; }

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
    void commitLookChange(const Appearance& look);

    // The specialised edits.
    void editSplitSlices(double recordingTime);
    void editAudioLaneMuted(AudioSource source, bool muted);
    void editAudioLaneVolume(const Key& key, AudioSource source, double volume);
    void editAudioLaneEnhances(AudioSource source, bool enhances);
    void editCaptionStyle(const Key& key, const std::function<void(CaptionStyle&)>& change);
    void editShowsCaptions(bool shows);
    void editRemoveMusic();
    void editDeleteBlocks(const BlockIds& ids);
    void editInsertBlocks(const BlockClipboard& blocks);
    void editMusic(const Key& key, const std::function<void(MusicTrack&)>& change);
    void editCameraMode(CameraMode mode);
    void editCameraFeel(CameraFeel feel);
    void editKeepSuggestedZooms();
    void editRemoveSuggestions();
    void editReplaceZooms(std::vector<ZoomBlock> zooms);
    void editMotionBlur(bool on);
    void editShiftBlocks(const BlockIds& ids, double delta);
    void editRemoveFlag(double recordingTime);
    void editTapClicks(bool wanted);
    void editLook(const Key& key, const Appearance& look);
    void editSetCaptions(std::vector<CaptionLine> captions);
    void editAspect(CanvasAspect aspect);

    // Changes of a document, for edit().
    static void trimSlice(ProjectEdits& edits, const Uuid& id, double start, double end, double limit);
    static void speedUpRanges(ProjectEdits& edits, const std::vector<LiveSamples::TimeRange>& ranges);

    // --- Saving ---------------------------------------------------------------------

    // Restarts the 0.4 s wait for the next save.
    void scheduleSave();
    bool hasPendingSave() const { return m_saveCall.isScheduled(); }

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
    // The sentence of the last failed save; none after a successful one.
    const Observed<std::optional<std::string>>& saveError() const { return m_saveError; }
    // The window's alert was dismissed; a later failure sets the sentence again.
    void dismissSaveError() { m_saveError.set(std::nullopt); }

    const Observed<double>& playhead() const override { return m_playhead; }
    void setPlayhead(double time) override;

    const Observed<std::optional<EditorSelection>>& selection() const override { return m_selection; }
    // Stores the selection (observers hear of a real change) and then reacts on every
    // assignment: a selection that cannot group empties the extra selection, the playhead
    // moves into a newly selected block.
    void setSelection(std::optional<EditorSelection> selection) override;
    const Observed<BlockIds>& extraSelection() const { return m_extraSelection; }
    void setExtraSelection(BlockIds ids) { m_extraSelection.set(std::move(ids)); }

    // View state the timeline and window set directly.
    Observed<double> timelineZoom{1.0};
    Observed<bool> masksCollapsed{false};
    Observed<bool> isPreviewingPauses{false};
    Observed<std::optional<double>> snapGuide;
    Observed<std::optional<TimeSpan>> revealRequest;
    Observed<std::optional<Uuid>> editingCaption;
    Observed<bool> isDraggingBlock{false};
    Observed<bool> isChoosingMusic{false};
    Observed<bool> isExportRequested{false};
    // The song's length once the timeline has read it.
    Observed<std::optional<double>> musicDuration;

    // --- Playback and preview ---------------------------------------------------------

    EditorPlayback& playback() { return m_playback; }
    const EditorPlayback& playback() const { return m_playback; }
    const Observed<bool>& isPlaying() const { return m_playback.isPlaying(); }
    void play() { m_playback.play(); }
    void stop() { m_playback.stop(); }
    void scrubTo(double time) { m_playback.scrubTo(time); }
    void endScrub() { m_playback.endScrub(); }
    const Observed<bool>& isScrubbing() const { return m_playback.isScrubbing(); }
    void stepFrames(int count) { m_playback.stepFrames(count); }
    void jumpToTap(bool forward) { m_playback.jumpToTap(forward); }
    void playSelection() { m_playback.playSelection(); }
    EditorStillPreview& stillPreview() { return m_still; }
    const EditorStillPreview& stillPreview() const { return m_still; }
    void schedulePreview() { m_still.schedulePreview(); }
    void requestPreviewDetail(double detail) { m_still.requestPreviewDetail(detail); }
    double previewDetail() const { return m_still.previewDetail(); }
    void showFrame(const std::optional<QImage>& image, const StageCamera& camera) { m_still.showFrame(image, camera); }
    const std::optional<QImage>& preview() const { return m_still.preview(); }
    std::optional<FramePipeline::FramedPhone> phoneImageAtPlayhead() const { return m_still.phoneImageAtPlayhead(); }
    std::optional<MorphPhone> makeMorphPhone() const { return m_still.makeMorphPhone(); }
    std::optional<Rect> normalizedPhoneRect(double aspect) const { return m_still.normalizedPhoneRect(aspect); }
    BackgroundPictureSource* backgroundPictures() const { return m_services.backgroundPictures; }
    Signal<>& previewChanged() { return m_still.previewChanged(); }
    const Observed<std::optional<double>>& previewAspect() const { return m_still.previewAspect(); }
    const Observed<StageCamera>& shownCamera() const { return m_still.shownCamera(); }
    // True while stopped with a zoom or mask selected or a mask being picked: the preview
    // shows the whole stage.
    bool editingStateChanged() const;
    EditorAudio* audio() { return m_audio.get(); }
    // The document as the preview draws it now: with the phone where its spring is.
    ProjectEdits renderedEdits() const;
    const std::optional<PhoneSpring>& phoneSpring() const { return m_phoneMotion.spring(); }
    void scheduleLayers() { m_phoneMotion.scheduleLayers(); }

    // --- Selection --------------------------------------------------------------------

    // Moves the playhead to the middle of the selected block when it stands outside it.
    void revealSelectedBlock();
    std::optional<ClipSlice> selectedSlice() const;
    // Deletes the selected blocks or slice, mutes a selected lane, hides the webcam.
    void deleteSelection();

    // --- Block moves and timing --------------------------------------------------------

    void moveBlock(const BlockRef& ref, bool isMove, double start, double end);
    void moveGroup(double delta);
    void nudgeSelection(int steps);
    void trimToPlayhead(bool trimStart);
    void setSelectionTiming(std::optional<double> start, std::optional<double> end,
                            std::optional<double> duration);
    std::optional<TimeSpan> selectionRange() const;
    std::optional<TimeSpan> outputRange(const BlockRef& ref) const;
    std::vector<double> snapCandidates() const;
    // Recording times a dragged block snaps to.
    std::vector<double> blockSnapTimes(const Uuid& dragged) const;
    void stepToSnapPoint(bool forward);
    void revealSelection();

    // --- Pauses -------------------------------------------------------------------------

    std::vector<LiveSamples::TimeRange> pendingPauses() const;
    void speedUpPauses();

    // --- Captions -----------------------------------------------------------------------

    void addCaptionAtPlayhead(double outputTime);
    std::optional<CaptionLine> selectedCaption() const;
    std::optional<CaptionLine> captionAtPlayhead() const;
    // The drawn caption's box at the playhead (normalised to the output, top-left
    // origin); none without a renderer or without words shown there.
    std::optional<Rect> captionFrameAtPlayhead() const;
    static void setCaptionText(ProjectEdits& edits, const Uuid& id, const std::string& text);
    static void addCaption(ProjectEdits& edits, const CaptionLine& line);
    static void removeCaption(ProjectEdits& edits, const Uuid& id);

    // --- Zooms --------------------------------------------------------------------------

    void addZoomAtPlayhead();
    std::optional<ZoomBlock> selectedZoom() const;
    void aimZoomAtTaps(const Uuid& id);
    // Aims and sizes the zoom to show `rect`, given in normalised stage coordinates.
    void frameZoom(const Uuid& id, const Rect& rect);
    // The current renderer's phone placement and largest zoom; none without a renderer.
    std::optional<PhonePlacement> placement() const;
    std::optional<double> zoomLimit() const;
    void removeZoom(const Uuid& id);
    void removeSuggestedZooms();
    int suggestionCount() const;
    static void addZoom(ProjectEdits& edits, const ZoomBlock& zoom);
    static void updateZoom(ProjectEdits& edits, const Uuid& id, const std::function<void(ZoomBlock&)>& change);
    static void keepZoom(ProjectEdits& edits, const Uuid& id);
    static void replaceSuggestions(ProjectEdits& edits, const std::vector<ZoomBlock>& suggestions);

    // --- Webcam cues --------------------------------------------------------------------

    void addWebcamCue(WebcamMode mode, double outputTime);
    std::optional<WebcamCue> selectedWebcamCue() const;
    WebcamBubble webcamBubbleAtPlayhead() const;
    // The bubble as the renderer draws it at the playhead (normalised to the canvas);
    // none without a renderer, a webcam picture or a shown bubble.
    std::optional<WebcamPose> webcamPoseAtPlayhead() const;
    void moveWebcamBubble(Point center);
    static void addWebcamCue(ProjectEdits& edits, const WebcamCue& cue);
    static void setWebcamCueMode(ProjectEdits& edits, const Uuid& id, WebcamMode mode);

    // Replaces the suggested zooms with fresh ones from the recorded touches.
    void suggestZooms();

    // --- Captions from speech --------------------------------------------------------------

    void transcribeCaptions();
    const Observed<bool>& isTranscribing() const { return m_isTranscribing; }
    const Observed<std::optional<std::string>>& transcriptionError() const { return m_transcriptionError; }

    // --- Camera takes ---------------------------------------------------------------------

    EditorTakes& takes() { return m_takes; }
    const EditorTakes& takes() const { return m_takes; }
    void startTake() { m_takes.startTake(); }
    void retake(const Uuid& id) { m_takes.retake(id); }
    void beginTake(std::optional<Uuid> replacing, double at) { m_takes.beginTake(replacing, at); }
    void finishTake() { m_takes.finishTake(); }
    void moveTakeBubble(Point center, bool glides) { m_takes.moveTakeBubble(center, glides); }
    void resizeTakeBubble(double size, double stretch, bool glides) { m_takes.resizeTakeBubble(size, stretch, glides); }
    std::optional<CameraTake> selectedTake() const { return m_takes.selectedTake(); }
    const Observed<TakeState>& takeState() const { return m_takes.takeState(); }
    const Observed<std::optional<std::string>>& takeError() const { return m_takes.takeError(); }
    const Observed<std::optional<WebcamBubble>>& takeBubble() const { return m_takes.takeBubble(); }

    // --- Music ----------------------------------------------------------------------------

    // Copies an audio file into the bundle and makes it the song; false for another
    // type or a failed copy.
    bool addMusic(const std::filesystem::path& file);
    // The lower-case extensions, dot first, of the audio files `addMusic` takes.
    static const std::vector<std::string>& musicExtensions();
    void removeMusic();
    // Keeps the song starting at least 0.5 s before the end and leaving 0.5 s of it.
    void placeMusic(MusicTrack& track, double offset, double skip, double songLength) const;
    void copyMusicPrompt();

    // --- Masks ------------------------------------------------------------------------------

    // The editor's own mask operations, a handle made on demand. A const model's handle is
    // made over it cast to non-const; being const itself, it offers only the readings.
    EditorMasks masks() { return EditorMasks(*this, m_pipeline, m_playback, m_still, m_picking, m_following); }
    const EditorMasks masks() const { return const_cast<EditorModel&>(*this).masks(); }
    // Picking a mask in the preview.
    EditorMaskPicking& picking() { return m_picking; }
    const EditorMaskPicking& picking() const { return m_picking; }
    // Following masks through the recording, one at a time.
    EditorMaskFollowing& following() { return m_following; }
    const EditorMaskFollowing& following() const { return m_following; }

    // --- Multi-selection and clipboard -------------------------------------------------

    void selectBlock(const EditorSelection& selection, bool extend);
    void selectAll();
    EditorSelection selectionForBlock(const Uuid& id) const;
    BlockIds selectedRefs() const;
    void copySelection();
    void cutSelection();
    void paste();
    void duplicateSelection();
    void insertClipboard(const BlockClipboard& board, double at);
    const std::optional<BlockClipboard>& clipboard() const { return m_clipboard; }

private:
    // The still preview holds the camera at rest and rings the selected mask while a block
    // is edited, and leaves out the mask being followed.
    EditingOverrides stillOverrides() const;
    static Task<void> runTranscription(std::weak_ptr<EditorModel> weak, std::shared_ptr<Transcriber> transcriber,
                                       ProjectContent content);
    static Task<void> runZoomSuggestion(std::weak_ptr<EditorModel> weak, EditorServices::GrabEventFrames grab,
                                        ProjectContent content);
    void rebuildRenderer(bool reusesLayers);
    void stepHistory(bool forward);
    void performSave();
    void pruneSelection(const ProjectEdits& old);
    void replaceLookHolder();
    // After every assignment of the selection: a real change empties an extra selection
    // the new one cannot have, reveals the block and refreshes the still.
    void selectionDidChange(const std::optional<EditorSelection>& old);
    double now() const override;
    std::weak_ptr<const void> lifetime() const override { return weak_from_this(); }
    std::string projectName() const;
    std::optional<std::filesystem::path> writeRecoveryCopy(const std::filesystem::path& folder) const;
    double limitFor(BlockKind kind) const;
    Size canvasSize() const;

    const ProjectBundle m_bundle;
    const ProjectContent m_content;
    EditorServices m_services;
    const std::vector<TapEvent> m_taps;
    const std::vector<LiveSamples::TimeRange> m_idleRanges;
    const std::string m_webcamDeviceID;

    ProjectEdits m_storedEdits;
    EditHistory<ProjectEdits> m_history;
    std::unique_ptr<AppearanceSettings> m_look;
    std::optional<BlockClipboard> m_clipboard;

    Observed<int> m_editsRevision{0};
    Observed<int> m_lookRevision{0};
    Observed<int> m_rendererRevision{0};
    int m_lookHolderCount = 0;
    Signal<> m_historyChanged;
    Observed<std::optional<std::string>> m_saveError;
    Observed<double> m_playhead{0};
    Observed<std::optional<EditorSelection>> m_selection;
    Observed<BlockIds> m_extraSelection;

    std::unique_ptr<EditorAudio> m_audio;
    std::unique_ptr<FramePipeline> m_pipeline;
    EditorPlayback m_playback;
    EditorStillPreview m_still;
    EditorMaskFollowing m_following;
    EditorMaskPicking m_picking;

    Observed<bool> m_isTranscribing{false};
    Observed<std::optional<std::string>> m_transcriptionError;
    TaskHandle m_transcription;
    TaskHandle m_zoomSuggestion;

    EditorTakes m_takes;

    EditorPhoneMotion m_phoneMotion;

    bool m_closed = false;
    bool m_canSave = true;
    bool m_changedSinceOpen = false;
    DelayedCall m_saveCall;
    std::unique_ptr<EditsSaver> m_saver;
};

}  // namespace mirovan
