// The still preview of the playhead while playback is stopped.
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

constexpr double kScrubTimeTolerance = 0.12;

}  // namespace

void EditorModel::rebuildRenderer(bool reusesLayers) {
    if (!m_pipeline || m_closed)
        return;
    m_pipeline->rebuild(renderedEdits(), m_previewDetail, reusesLayers);
    m_rendererRevision.set(m_rendererRevision.get() + 1);
    if (!m_isPlaying.get())
        schedulePreview();
}

void EditorModel::requestPreviewDetail(double detail) {
    const double rounded = std::clamp(std::ceil(2 * detail) * 0.5, 1.0, 4.0);
    m_detailCall.cancel();
    m_detailCall = {};
    if (rounded == m_previewDetail || m_closed)
        return;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    // A stream of requests (a window being resized) rebuilds once, after the last one.
    m_detailCall = m_services.main.postAfter(Seconds(0.15), [weak, rounded] {
        auto model = weak.lock();
        if (!model || model->m_closed)
            return;
        model->m_detailCall = {};
        model->m_previewDetail = rounded;
        model->m_lastVideo.reset();
        model->rebuildRenderer(false);
    });
}

void EditorModel::schedulePreview() {
    if (!m_pipeline || m_closed)
        return;
    m_needsPreview = true;
    if (!m_previewTask.isDone())
        return;
    m_previewTask = spawn(m_services.main, refreshPreview(weak_from_this()));
}

void EditorModel::cancelPreview() {
    m_previewTask = TaskHandle();
    m_needsPreview = false;
}

bool EditorModel::editingStateChanged() const {
    if (m_isPlaying.get())
        return false;
    if (m_maskPicking.get())
        return true;
    const auto& selected = m_selection.get();
    return selected && (selected->kind == EditorSelection::Kind::zoom || selected->kind == EditorSelection::Kind::mask);
}

EditingOverrides EditorModel::stillOverrides() const {
    EditingOverrides overrides;
    const bool editing = editingStateChanged();
    // A zoom or mask being edited is framed on the whole stage, camera at rest.
    if (editing)
        overrides.camera = StageCamera{{0.5, 0.5}, 1};
    const auto& tracking = m_maskTracking.get();
    if (tracking)
        overrides.excluded = tracking->id;
    else if (editing && !m_maskPicking.get())
        if (const auto mask = selectedMask())
            overrides.selected = mask->id;
    return overrides;
}

Task<void> EditorModel::refreshPreview(std::weak_ptr<EditorModel> weak) {
    bool primed = true;
    for (;;) {
        std::shared_ptr<FramePlayer> player;
        double t = 0;
        {
            auto model = weak.lock();
            if (!model || !model->m_needsPreview || model->m_isPlaying.get() || !model->m_pipeline->hasRenderer())
                co_return;
            model->m_needsPreview = false;
            // One player serves every still: its decoder stays where the last still was,
            // so a step forward decodes on instead of seeking back to a key frame.
            const bool fresh = !model->m_stillPlayer;
            if (fresh)
                model->m_stillPlayer = model->m_pipeline->makePlayer();
            player = model->m_stillPlayer;
            t = model->m_playhead.get();
            player->setEditingOverrides(model->stillOverrides());
            // While the playhead is dragged a nearby picture will do; the exact one follows
            // when the drag ends.
            player->setTimeTolerance(model->m_isScrubbing.get() ? kScrubTimeTolerance : 0);
            if (fresh)
                primed = false;
        }
        if (!primed) {
            co_await player->prime(t);
            primed = true;
        }
        PlaybackFrame frame = co_await player->frame(t, 0);
        auto model = weak.lock();
        if (!model || model->m_isPlaying.get())
            co_return;
        model->m_lastVideo = std::move(frame.video);
        model->showFrame(frame.image, frame.camera);
    }
}

std::optional<FramePipeline::FramedPhone> EditorModel::phoneImageAtPlayhead() const {
    if (!m_pipeline)
        return std::nullopt;
    return m_pipeline->phoneImage(m_lastVideo, m_playhead.get());
}

std::optional<MorphPhone> EditorModel::makeMorphPhone() const {
    auto phone = phoneImageAtPlayhead();
    if (!phone)
        return std::nullopt;
    return MorphPhone{std::move(phone->image), {phone->insetX, phone->insetY}};
}

std::optional<Rect> EditorModel::normalizedPhoneRect(double aspect) const {
    return m_pipeline ? m_pipeline->phoneRectForAspect(aspect) : std::nullopt;
}

}  // namespace mirovan
