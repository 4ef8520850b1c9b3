#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QImage>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorPlayback.h"
#include "editor/model/FramePipeline.h"
#include "editor/model/MorphPhone.h"
#include "model/look/StageCamera.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// The still preview of the playhead while playback is stopped, the picture and camera on
// show, and the detail it is drawn at.
class EditorStillPreview {
public:
    struct View {
        EditorCore& core;
        const std::unique_ptr<FramePipeline>& pipeline;
        const EditorPlayback& playback;
        // What the still holds while a block is edited.
        std::function<EditingOverrides()> stillOverrides;
        // Rebuilds the renderer afresh, for a new detail.
        std::function<void()> rebuildRenderer;
    };

    explicit EditorStillPreview(View view) : m_view(std::move(view)) {}
    ~EditorStillPreview() { m_detailCall.cancel(); }
    EditorStillPreview(const EditorStillPreview&) = delete;
    EditorStillPreview& operator=(const EditorStillPreview&) = delete;

    // Asks for one still picture of the playhead (served by one render at a time).
    void schedulePreview();
    void cancelPreview();
    // Asks for the preview drawn at `detail` times 1280 × 720, rounded up to a half step
    // within 1…4; the renderer is rebuilt 0.15 s after the last request that changes it.
    void requestPreviewDetail(double detail);
    double previewDetail() const { return m_previewDetail; }
    // A detail change still waiting is dropped as the editor closes.
    void cancelDetailChange() const { m_detailCall.cancel(); }
    // Puts a drawn picture and its camera into the preview.
    void showFrame(const std::optional<QImage>& image, const StageCamera& camera);
    const std::optional<QImage>& preview() const { return m_preview; }
    Signal<>& previewChanged() { return m_previewChanged; }
    const Observed<std::optional<double>>& previewAspect() const { return m_previewAspect; }
    const Observed<StageCamera>& shownCamera() const { return m_shownCamera; }
    // The player that draws the stills; none before the first.
    const std::shared_ptr<FramePlayer>& stillPlayer() const { return m_stillPlayer; }

    // The phone in its frame at the playhead over the screen picture of the last still,
    // with its margin's share on each side; none without a renderer.
    std::optional<FramePipeline::FramedPhone> phoneImageAtPlayhead() const;
    // After an edit that changes what the screen shows at a time (a cut, a camera take,
    // the bubble shown or hidden): the last still's picture no longer stands for it.
    void forgetLastVideo() { m_lastVideo.reset(); }
    // For the aspect morph: the phone alone at the playhead and its place on a canvas of
    // `aspect` (normalised); each none without a renderer.
    std::optional<MorphPhone> makeMorphPhone() const;
    std::optional<Rect> normalizedPhoneRect(double aspect) const;

private:
    static Task<void> refreshPreview(EditorPartRef<EditorStillPreview> weak);

    View m_view;
    EditorCore& m_core = m_view.core;
    std::optional<QImage> m_preview;
    std::optional<QImage> m_lastVideo;  // the screen picture of the last still
    Signal<> m_previewChanged;
    Observed<std::optional<double>> m_previewAspect;
    Observed<StageCamera> m_shownCamera;
    bool m_needsPreview = false;
    TaskHandle m_previewTask;
    std::shared_ptr<FramePlayer> m_stillPlayer;
    double m_previewDetail = 1;
    DelayedCall m_detailCall;
};

}  // namespace mirovan
