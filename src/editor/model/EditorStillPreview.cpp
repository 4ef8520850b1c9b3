// The still preview of the playhead while playback is stopped.
#include "editor/model/EditorStillPreview.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

// Renders one still of the playhead at a time while playback is stopped, and publishes the
// picture, its aspect and its camera. A request only raises m_needsPreview; the refreshPreview
// coroutine lowers it, draws through the shared player and loops until no new request has come in
// meanwhile. Detail requests take a separate path, a delayed call that ends in a renderer rebuild.
// The last still's screen picture stays in m_lastVideo, which phoneImageAtPlayhead hands to the
// pipeline for the aspect morph.
constexpr double kScrubTimeTolerance = 0.12;

}  // namespace

void EditorStillPreview::requestPreviewDetail(double detail) {
    // Rounds up to half steps, then clamps: 1.3 gives ceil(2.6) × 0.5 = 1.5, 0.4 is raised to 1
    // and 5 is cut to 4.
    const double rounded = std::clamp(std::ceil(2 * detail) * 0.5, 1.0, 4.0);
    // The waiting change is dropped before the comparison below, so going back to the current
    // detail also takes back a pending one: at 1, a request for 2 followed quickly by 1 rebuilds
    // nothing.
    m_detailCall.cancel();
    m_detailCall = {};
    if (rounded == m_previewDetail || m_core.isClosed())
        return;
    EditorPartRef<EditorStillPreview> weak = m_core.weak(this);
    // A stream of requests (a window being resized) rebuilds once, after the last one.
    m_detailCall = m_core.services().main.postAfter(Seconds(0.15), [weak, rounded] {
        auto still = weak.lock();
        if (!still || still->m_core.isClosed())
            return;
        still->m_detailCall = {};
        still->m_previewDetail = rounded;
        still->m_lastVideo.reset();
        still->m_view.rebuildRenderer();
    });
}

void EditorStillPreview::schedulePreview() {
    if (!m_view.pipeline || m_core.isClosed())
        return;
    // Raised before the running task is looked at: a render in progress sees the flag on its next
    // pass, so many requests during one render cost a single further still.
    m_needsPreview = true;
    if (!m_previewTask.isDone())
        return;
    m_previewTask = spawn(m_core.services().main, refreshPreview(m_core.weak(this)));
}

void EditorStillPreview::cancelPreview() {
    m_previewTask = TaskHandle();
    m_needsPreview = false;
}

Task<void> EditorStillPreview::refreshPreview(EditorPartRef<EditorStillPreview> weak) {
    bool primed = true;
    for (;;) {
        std::shared_ptr<FramePlayer> player;
        double t = 0;
        {
            // The lock lasts only for this block and is not held while the coroutine waits; the
            // player is shared and stays alive on its own.
            auto still = weak.lock();
            if (!still || !still->m_needsPreview || still->m_view.playback.isPlaying().get() ||
                !still->m_view.pipeline->hasRenderer())
                co_return;
            // Lowered before the render starts, or a request made during it would be lost.
            still->m_needsPreview = false;
            // One player serves every still: its decoder stays where the last still was,
            // so a step forward decodes on instead of seeking back to a key frame.
            const bool fresh = !still->m_stillPlayer;
            if (fresh)
                still->m_stillPlayer = still->m_view.pipeline->makePlayer();
            player = still->m_stillPlayer;
            t = still->m_core.playhead().get();
            player->setEditingOverrides(still->m_view.stillOverrides());
            // While the playhead is dragged a nearby picture will do; the exact one follows
            // when the drag ends.
            player->setTimeTolerance(still->m_view.playback.isScrubbing().get() ? kScrubTimeTolerance : 0);
            if (fresh)
                primed = false;
        }
        if (!primed) {
            co_await player->prime(t);
            primed = true;
        }
        PlaybackFrame frame = co_await player->frame(t, 0);
        auto still = weak.lock();
        // Playback may have started during the render; a late still must not replace its picture.
        if (!still || still->m_view.playback.isPlaying().get())
            co_return;
        still->m_lastVideo = std::move(frame.video);
        still->showFrame(frame.image, frame.camera);
    }
}

std::optional<FramePipeline::FramedPhone> EditorStillPreview::phoneImageAtPlayhead() const {
    if (!m_view.pipeline)
        return std::nullopt;
    return m_view.pipeline->phoneImage(m_lastVideo, m_core.playhead().get());
}

std::optional<MorphPhone> EditorStillPreview::makeMorphPhone() const {
    auto phone = phoneImageAtPlayhead();
    if (!phone)
        return std::nullopt;
    return MorphPhone{std::move(phone->image), {phone->insetX, phone->insetY}};
}

std::optional<Rect> EditorStillPreview::normalizedPhoneRect(double aspect) const {
    return m_view.pipeline ? m_view.pipeline->phoneRectForAspect(aspect) : std::nullopt;
}

void EditorStillPreview::showFrame(const std::optional<QImage>& image, const StageCamera& camera) {
    // Copies that share one picture have the same cacheKey, so an unchanged still is recognised
    // without comparing pixels, and listeners are not told.
    const bool same =
        image.has_value() == m_preview.has_value() && (!image || image->cacheKey() == m_preview->cacheKey());
    if (!same) {
        m_preview = image;
        m_previewChanged.notify();
    }
    const std::optional<double> aspect =
        image ? std::optional<double>(image->width() / std::max(1.0, static_cast<double>(image->height())))
              : std::nullopt;
    m_previewAspect.set(aspect);
    if (!(camera == m_shownCamera.get()))
        m_shownCamera.set(camera);
}

}  // namespace mirovan
