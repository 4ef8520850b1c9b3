#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/model/EditorCore.h"
#include "editor/model/MaskAnalysis.h"
#include "editor/model/MaskTracking.h"
#include "model/mask/MaskPromptRuns.h"
#include "model/mask/TextSegments.h"
#include "model/project/edit/EditHistory.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// Following masks through the recording: the queue, one run at a time, and the runs that
// move a mask with the content, the shape or the text under it. Every run holds the
// editor weakly and carries its run number; after each await it checks both, so a run
// that was cancelled, superseded or outlived its editor writes nothing.
class EditorMaskFollowing {
public:
    struct View {
        EditorCore& core;
        // The still preview, refreshed when a run starts, ends or changes mask while
        // playback is stopped.
        const Observed<bool>& isPlaying;
        std::function<void()> schedulePreview;
    };

    explicit EditorMaskFollowing(View view) : m_view(std::move(view)) {}
    EditorMaskFollowing(const EditorMaskFollowing&) = delete;
    EditorMaskFollowing& operator=(const EditorMaskFollowing&) = delete;

    const Observed<std::optional<MaskTracking>>& maskTracking() const { return m_tracking; }
    const Observed<std::vector<MaskFollowRequest>>& maskFollowQueue() const { return m_queue; }
    // What the editor shows of the runs: the shape a run works on, the mask whose last
    // follow failed, the mask a text search found no text in, and the mask whose card
    // offers the smart-mask setup.
    const Observed<std::optional<MaskWorkingShape>>& maskWorkingShape() const { return m_workingShape; }
    void setMaskWorkingShape(std::optional<MaskWorkingShape> shape) { m_workingShape.set(std::move(shape)); }
    const Observed<std::optional<Uuid>>& maskFollowFailed() const { return m_followFailed; }
    const Observed<std::optional<Uuid>>& maskTextMissing() const { return m_textMissing; }
    const Observed<std::optional<Uuid>>& smartMaskOffer() const { return m_smartMaskOffer; }
    void setSmartMaskOffer(std::optional<Uuid> id) { m_smartMaskOffer.set(std::move(id)); }
    // Stores the run; a run that starts, ends or changes mask refreshes the preview, and
    // an ended one clears the working shape.
    void setMaskTracking(std::optional<MaskTracking> tracking);
    void enqueueMaskFollow(const MaskFollowRequest& request, std::optional<MaskWorkingShape> shape);
    void startMaskFollow(const MaskFollowRequest& request);
    void startNextMaskFollow();
    void removeMaskFollowRequest(const Uuid& id);
    void cancelMaskTracking();
    // The stored mask when a follow of `mode` can start on it now: no follow runs and the
    // analysis follows that way.
    std::optional<MaskRegion> followable(const Uuid& id, MaskMotionMode mode) const;
    std::uint64_t beginMaskTracking(const Uuid& id, MaskMotionMode mode);
    bool isCurrentMaskRun(std::uint64_t run) const;
    void updateMaskTracking(std::uint64_t run, double progress);
    void failMaskFollow(std::uint64_t run);
    void followShape(const Uuid& id, bool wholeRecording, std::optional<std::vector<SmartMaskPrompt>> fixes);
    void followText(const Uuid& id);
    void findTextToFollow(const Uuid& id);
    void runMaskFollow(const Uuid& id, SmartMaskPrompt prompt, std::optional<MaskWorkingShape> shape);
    void followContent(const Uuid& id);
    // Shows `shape` for the mask at `time` unless a shape is shown, and outlines it.
    void updateWorkingShape(const MaskRegion& mask, double time);
    // As the editor closes: the queue empties and every run ends.
    void endForClosing();
    // The background threads; none: background work runs on the main thread.
    Executor* workers() const { return m_view.core.services().workers; }
    // A follow decodes a whole new copy of a mask's frames: the decoded frames of a file
    // stay cached only while the document or its history names it. Called with the
    // document and its history after each change of either.
    void evictUnnamedShapeFiles(const ProjectEdits& edits, const EditHistory<ProjectEdits>& history);

private:
    using Self = EditorPartRef<EditorMaskFollowing>;
    void maskTrackingDidChange(const std::optional<MaskTracking>& old);
    // Ends the current run so that the next queued follow starts; false for a stale run.
    bool finishMaskRun(std::uint64_t run);
    MaskAnalysis::Progress progressReporter(std::uint64_t run);
    void applyTextSegments(const std::vector<TextSegment>& segments, const Uuid& id);
    static Task<void> runShapeFollow(Self weak, std::shared_ptr<MaskAnalysis> analysis, std::vector<PromptRun> segments,
                                     ProjectContent content, std::optional<double> giveUpAfter, std::uint64_t run,
                                     MaskRegion workingCopy, std::pair<double, double> range,
                                     std::filesystem::path bundle, SmartMaskPrompt prompt, bool wholeRecording,
                                     bool needsShapeTracking, MaskRegion before);
    static Task<void> runFixFollow(Self weak, std::shared_ptr<MaskAnalysis> analysis,
                                   std::shared_ptr<const SmartMaskFrames> stored, SmartMaskPrompt fix,
                                   std::pair<double, double> fixRange, ProjectContent content, std::uint64_t run,
                                   std::filesystem::path bundle, MaskRegion withFix,
                                   std::pair<double, double> maskRange, std::string shapeFile, MaskRegion before);
    static Task<void> runContentFollow(Self weak, std::shared_ptr<MaskAnalysis> analysis, double time, Rect rect,
                                       MaskRegion mask, ProjectContent content, std::uint64_t run);
    static Task<void> runTextFollow(Self weak, std::shared_ptr<MaskAnalysis> analysis, std::string target,
                                    Rect textRect, double time, ProjectContent content, std::uint64_t run,
                                    std::optional<TextMargins> margins, Uuid id);
    static Task<void> runTextFind(Self weak, std::shared_ptr<MaskAnalysis> analysis, double time,
                                  ProjectContent content, std::uint64_t run, Rect maskRect, Uuid id);
    static Task<void> runWorkingShapeOutline(Self weak, std::shared_ptr<MaskAnalysis> analysis,
                                             std::shared_ptr<const SmartMaskFrames> frames, std::size_t index,
                                             ProjectContent content, Uuid id, double time);

    View m_view;
    EditorCore& m_core = m_view.core;
    Observed<std::optional<MaskTracking>> m_tracking;
    Observed<std::vector<MaskFollowRequest>> m_queue;
    Observed<std::optional<MaskWorkingShape>> m_workingShape;
    Observed<std::optional<Uuid>> m_followFailed;
    Observed<std::optional<Uuid>> m_textMissing;
    Observed<std::optional<Uuid>> m_smartMaskOffer;
    TaskHandle m_trackingTask;
    TaskHandle m_outlineTask;
    std::uint64_t m_runs = 0;
    std::set<std::string> m_namedShapeFiles;
};

}  // namespace mirovan
