#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorMaskFollowing.h"
#include "editor/model/FramePipeline.h"
#include "editor/model/MaskAnalysis.h"
#include "editor/model/MaskPicking.h"
#include "editor/model/MaskTracking.h"
#include "model/look/StageCamera.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// Picking a mask in the preview: opening a pick, turning clicks and bands into its
// prompt, the runs of the video analysis that answer it, and committing it into the edit.
class EditorMaskPicking {
public:
    struct View {
        EditorCore& core;
        // Playback, stopped when a pick opens.
        const Observed<bool>& isPlaying;
        std::function<void()> stopPlayback;
        // The preview: what draws it, the camera it shows, where a recording rectangle
        // shows in it; its renderer is rebuilt as a pick opens and ends (a pick sees the
        // recording unmasked).
        const std::unique_ptr<FramePipeline>& pipeline;
        const Observed<StageCamera>& shownCamera;
        std::function<std::optional<Rect>(const Rect&)> previewRectForVideo;
        std::function<void()> rebuildRenderer;
        // Mask following, which a finished pick hands its mask to, and which holds the
        // smart-mask offer a pick takes back.
        EditorMaskFollowing& following;
    };

    explicit EditorMaskPicking(View view) : m_view(std::move(view)) {}
    EditorMaskPicking(const EditorMaskPicking&) = delete;
    EditorMaskPicking& operator=(const EditorMaskPicking&) = delete;

    const Observed<std::optional<MaskPicking>>& maskPicking() const { return m_pick; }
    const Observed<std::optional<QImage>>& maskHighlight() const { return m_highlight; }

    // Opens `pick` in place of any run in flight, running the selector at once when
    // `selects`.
    void openPick(MaskPicking pick, bool selects);
    void repickMask(const Uuid& id);
    void editMaskSelection(const Uuid& id);
    void fixMaskFrame(const Uuid& id);
    void setPickingBrush(MaskPickingBrush brush);
    void setPickingMode(MaskPickingMode mode);
    // The effect the picked mask will get; no edit of the document.
    void setPickingStyle(MaskStyle style);
    void retryMaskPick();
    void resetMaskPick(double time);
    // Called on every playhead change: a pick starts over on the new frame.
    void pickPlayheadMoved();
    void cancelMaskPicking();
    void endMaskPicking();
    SmartMaskPrompt fixPromptAt(const MaskRegion& mask, double t) const;
    // A click (preview-normalised) and a finished band; the modifiers change the prompt.
    void pickAtPoint(Point point, bool shift, bool option);
    void pickInBox(const Rect& band, bool shift, bool option);
    std::optional<Point> videoPointForPreview(Point point) const;
    void runMaskSelector();
    void cycleMaskLevel();
    void findTextInPickedBox(const Rect& box);
    using TextMatcher = std::function<std::optional<std::vector<TextLine>>(const std::vector<TextLine>&)>;
    void runTextPick(TextMatcher matcher, bool adds);
    void takeTextLine(const std::string& text, const Rect& rect);
    // Return, "Done" and "Apply Fix"; "Hide to Start"/"Hide to End"; "Plain Frame".
    void finishMaskPicking();
    void hideMaskFromFrame();
    void keepPlainFrame();
    Uuid commitPickedMask(MaskRegion picked, const std::optional<Uuid>& existing, double pickTime);
    // Ends the run in flight as the editor closes.
    void dropRunForClosing() { m_task = TaskHandle(); }

    // The video-normalised rectangle of the current pick, and its shape while a run works.
    std::optional<Rect> pickedRect() const;
    std::optional<MaskWorkingShape> pickingWorkingShape() const;
    // A working shape in a preview frame of `size` points under the camera on show: its
    // frame (a shape without contour kept on the screen, 3 points in), its contour in
    // points, its roundness. None on another frame than the playhead's or without a renderer.
    struct PreviewMaskGeometry {
        Rect frame;
        std::vector<Point> contour;
        double roundness = 0;
    };
    std::optional<PreviewMaskGeometry> previewMaskGeometry(const MaskWorkingShape& shape, Size size) const;
    // Where the first clicks of a pick pulse (preview points) until a selection arrives.
    std::optional<Point> pickPulsePoint(Size size) const;

private:
    using Self = EditorPartRef<EditorMaskPicking>;
    void setPick(std::optional<MaskPicking> pick);
    void changePick(const std::function<void(MaskPicking&)>& change);
    void startPickTask(Task<void> task);
    // The stored mask an entry into a pick works on, with playback stopped; none, and
    // nothing stopped, without the models or the mask.
    std::optional<MaskRegion> maskToPick(const Uuid& id, bool needsShapeFile);
    void applyPickFailure(const SmartMaskPrompt& prompt, bool loadFailed);
    static Task<void> runSelection(Executor& main, Self self, std::shared_ptr<MaskAnalysis> analysis,
                                   SmartMaskPrompt prompt, ProjectContent content);
    static Task<void> runLevelCycle(Self self, std::shared_ptr<MaskAnalysis> analysis, SmartMaskPrompt prompt,
                                    ProjectContent content, double area);
    static Task<void> runBoxTextCheck(Self self, std::shared_ptr<MaskAnalysis> analysis, SmartMaskPrompt prompt,
                                      ProjectContent content, Rect box);
    static Task<void> runTextPickTask(Self self, std::shared_ptr<MaskAnalysis> analysis, double time,
                                      ProjectContent content, TextMatcher matcher, bool adds);

    View m_view;
    EditorCore& m_core = m_view.core;
    Observed<std::optional<MaskPicking>> m_pick;
    Observed<std::optional<QImage>> m_highlight;
    TaskHandle m_task;
};

}  // namespace mirovan
